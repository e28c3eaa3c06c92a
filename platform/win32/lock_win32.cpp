// The lock is a file opened without sharing: a second run cannot open it
// until the first closes it, and the system closes it when a run dies. It
// deletes itself on close.
#include <windows.h>

#include "platform/file_operations.h"
#include "platform/platform.h"
#include "platform/win32/long_path_win32.h"

namespace platform {
namespace {

constexpr DWORD kRetryMilliseconds = 50;
// A file being deleted refuses access for a moment; a folder nobody may
// write refuses it for good, so those refusals are retried only briefly.
constexpr int kAccessDeniedRetries = 40;
constexpr DWORD kAccess = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD kFlags = FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE;

class FileLock : public ProcessLock {
 public:
  explicit FileLock(HANDLE handle) : handle_(handle) {}
  ~FileLock() override { ::CloseHandle(handle_); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  HANDLE handle_;
};

}  // namespace

std::unique_ptr<ProcessLock> LockExclusively(const UserPath& lockFilePath) {
  const std::wstring longForm = win32::LongForm(lockFilePath);
  int accessDeniedLeft = kAccessDeniedRetries;
  for (;;) {
    HANDLE handle = longForm.empty() ? ::CreateFileA(lockFilePath.bytes().c_str(), kAccess, 0,
                                                     nullptr, OPEN_ALWAYS, kFlags, nullptr)
                                     : ::CreateFileW(longForm.c_str(), kAccess, 0, nullptr,
                                                     OPEN_ALWAYS, kFlags, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return std::make_unique<FileLock>(handle);
    const DWORD error = ::GetLastError();
    // Held by another run, or just being deleted by it.
    if (error == ERROR_ACCESS_DENIED && accessDeniedLeft-- == 0) return nullptr;
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) return nullptr;
    ::Sleep(kRetryMilliseconds);
  }
}

}  // namespace platform
