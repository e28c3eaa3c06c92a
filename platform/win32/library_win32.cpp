/*
 * Loads shared libraries by name, looks up their symbols and unloads them, with handle 0 standing
 * for a library that is not loaded.
 */
#include <windows.h>

#include <cerrno>
#include <string>

#include "platform/platform.h"

namespace platform {

LibraryHandle OpenLibrary(const std::string& name) {
  return reinterpret_cast<LibraryHandle>(::LoadLibraryA(name.c_str()));
}

Result<LibraryHandle> OpenLibraryWithReason(const std::string& name) {
  const LibraryHandle handle = OpenLibrary(name);
  if (handle != 0) return Result<LibraryHandle>::Of(handle);
  // The error code is read straight after the failed load, since a later system call may overwrite
  // it.
  return Result<LibraryHandle>::Error(
      Status::Error(ENOENT, "LoadLibrary error " + std::to_string(::GetLastError())));
}

void* LibrarySymbol(LibraryHandle library, const char* name) {
  if (library == 0) return nullptr;
  return reinterpret_cast<void*>(::GetProcAddress(reinterpret_cast<HMODULE>(library), name));
}

bool CloseLibrary(LibraryHandle library) {
  if (library == 0) return false;
  return ::FreeLibrary(reinterpret_cast<HMODULE>(library)) != FALSE;
}

}  // namespace platform
