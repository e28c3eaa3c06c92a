// Folder removal owned by a window: the shell shows whatever it has to say
// about a removal over that window.
#pragma once

#include <windows.h>

#include "platform/platform.h"

namespace platform::win32 {

// Removes a folder with its contents; `owner` may be null.
Status DeleteFolderOwnedBy(const UserPath& path, HWND owner);

// The system's file operations, with folders removed as owned by `owner`.
class WindowOwnedFileSystem : public FileSystemWrapper {
 public:
  explicit WindowOwnedFileSystem(HWND owner);
  Status DeleteFolder(const UserPath& path) override;

 private:
  const HWND owner_;
};

}  // namespace platform::win32
