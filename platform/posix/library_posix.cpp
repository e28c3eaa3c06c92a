/*
 * Loads shared libraries with dlopen, trying a bare name in a list of folders first. OpenLibrary
 * supplies that list and OpenLibraryWithReason adds the loader's message to a failure. The handle
 * is dlopen's pointer cast to LibraryHandle, with 0 for none; LibrarySymbol and CloseLibrary cast
 * it back.
 */
#include "platform/posix/library_posix.h"

#include <dlfcn.h>

#include <cerrno>

#include "platform/file_operations.h"

namespace platform {
namespace posix {

LibraryHandle LoadLibraryFrom(const std::string& name, const std::vector<std::string>& folders) {
  std::string path = name;
  // A name with a slash is already a path and skips the folders.
  if (name.find('/') == std::string::npos) {
    for (const std::string& folder : folders) {
      if (FileExists(UserPath(folder + name))) {
        path = folder + name;
        break;
      }
    }
  }
  // RTLD_NOW makes an unresolved function fail here rather than at its first call.
  return reinterpret_cast<LibraryHandle>(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
}

}  // namespace posix

LibraryHandle OpenLibrary(const std::string& name) {
  return posix::LoadLibraryFrom(name, {ProgramFolder(), WithTrailingSeparator(SystemDirectory()),
                                       WithTrailingSeparator(WindowsDirectory())});
}

Result<LibraryHandle> OpenLibraryWithReason(const std::string& name) {
  const LibraryHandle handle = OpenLibrary(name);
  if (handle != 0) return Result<LibraryHandle>::Of(handle);
  // The loader's own words: the file it tried and why (not found, wrong
  // class of object, a missing dependency).
  const char* why = dlerror();
  return Result<LibraryHandle>::Error(Status::Error(ENOENT, why ? why : ""));
}

void* LibrarySymbol(LibraryHandle library, const char* name) {
  return library ? dlsym(reinterpret_cast<void*>(library), name) : nullptr;
}

bool CloseLibrary(LibraryHandle library) {
  return library && dlclose(reinterpret_cast<void*>(library)) == 0;
}

}  // namespace platform
