#include <windows.h>
// <windows.h> maps LoadLibrary to LoadLibraryA; ours keeps its own name.
#undef LoadLibrary

#include <string>

#include "platform/platform.h"

namespace platform {

LibraryHandle LoadLibrary(const std::string& name) {
  return reinterpret_cast<LibraryHandle>(::LoadLibraryA(name.c_str()));
}

void* GetProcAddress(LibraryHandle library, const char* name) {
  if (library == 0) return nullptr;
  return reinterpret_cast<void*>(::GetProcAddress(reinterpret_cast<HMODULE>(library), name));
}

bool FreeLibrary(LibraryHandle library) {
  if (library == 0) return false;
  return ::FreeLibrary(reinterpret_cast<HMODULE>(library)) != FALSE;
}

}  // namespace platform
