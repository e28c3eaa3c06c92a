#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/app_error.h"
#include "common/io_error_text.h"
#include "platform/output_file.h"
#include "platform/platform.h"
#include "platform/win32/form1_win32.h"
#include "platform/win32/wide_text_win32.h"

namespace platform {
namespace {

IoErrorKind KindOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return IoErrorKind::kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return IoErrorKind::kInvalidFileName;
    case ERROR_TOO_MANY_OPEN_FILES: return IoErrorKind::kTooManyOpenFiles;
    case ERROR_ACCESS_DENIED: return IoErrorKind::kAccessDenied;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return IoErrorKind::kDiskFull;
    default: return IoErrorKind::kOther;
  }
}

UiText IoErrorText(DWORD error) { return ::IoErrorText(KindOf(error), static_cast<long>(error)); }

// A user's path for the wide interface, from whichever encoding it is in:
// for a code-page path that is what the ANSI interface would do itself.
std::wstring Wide(const UserPath& path) {
  return win32::ToWide(path.bytes(), path.isUtf8() ? CP_UTF8 : CP_ACP);
}

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() { Close(); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  bool Close() {
    if (!valid()) return true;
    const bool closed = ::CloseHandle(handle_) != FALSE;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

bool IsSeparatorByte(char c) { return c == '\\' || c == '/'; }

// Index of the last "\" or "/" that is a character of its own, or npos.
std::size_t LastSeparator(const std::string& path) {
  std::size_t last = std::string::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
      ++i;
      continue;
    }
    if (IsSeparatorByte(path[i])) last = i;
  }
  return last;
}

bool WriteAll(HANDLE file, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1 << 20));
    DWORD written = 0;
    if (!::WriteFile(file, data + done, chunk, &written, nullptr) || written == 0)
      return false;
    done += written;
  }
  return true;
}

}  // namespace

bool FileExists(const UserPath& path) {
  const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const UserPath& path) {
  const DWORD attributes = ::GetFileAttributesA(path.bytes().c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

std::string ReadFileBytes(const std::string& path) {
  FileHandle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) throw AppError(IoErrorText(::GetLastError()));
  std::string content;
  LARGE_INTEGER size;
  if (::GetFileSizeEx(file.get(), &size) && size.QuadPart > 0)
    content.reserve(static_cast<std::size_t>(size.QuadPart));
  char chunk[65536];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr))
      throw AppError(IoErrorText(::GetLastError()));
    if (got == 0) break;
    content.append(chunk, got);
  }
  return content;
}

}  // namespace

std::unique_ptr<FileContent> OpenFileContent(const UserPath& path) {
  return std::make_unique<ReadFileContent>(ReadFileBytes(path.bytes()));
}

namespace output {
namespace {

class HandleFile : public File {
 public:
  explicit HandleFile(HANDLE handle) : file_(handle) {}
  bool Write(const char* data, std::size_t size) override { return WriteAll(file_.get(), data, size); }
  bool Close() override { return file_.Close(); }

 private:
  FileHandle file_;
};

std::unique_ptr<File> Create(const UserPath& path, DWORD disposition) {
  HANDLE handle = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<HandleFile>(handle);
}

// The folder part of `path`, written with "\" or "/", or a drive's current
// folder ("C:"); empty for a bare name, which lies in the current folder. A
// UTF-8 path has no double-byte characters to step over.
std::string FolderPart(const UserPath& path) {
  const std::string& bytes = path.bytes();
  const std::size_t separator =
      path.isUtf8() ? bytes.find_last_of("\\/") : LastSeparator(bytes);
  if (separator != std::string::npos) return bytes.substr(0, separator + 1);
  if (bytes.size() >= 2 && bytes[1] == ':') return bytes.substr(0, 2);
  return {};
}

}  // namespace

// Symbolic links are rare on Windows and replaced as files.
UserPath FinalTarget(const UserPath& path) { return path; }

std::unique_ptr<File> CreateTemporaryBeside(const UserPath& target, UserPath& temporaryPath) {
  const std::string folder = FolderPart(target);
  for (unsigned n = 0; n < kTemporaryNameAttempts; ++n) {
    const std::string path = folder + TemporaryName(n);
    temporaryPath = target.isUtf8() ? UserPath::Utf8(path) : UserPath(path);
    if (std::unique_ptr<File> file = Create(temporaryPath, CREATE_NEW)) return file;
    if (::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  return nullptr;
}

std::unique_ptr<File> OpenForOverwrite(const UserPath& target) {
  return Create(target, CREATE_ALWAYS);
}

bool ReplaceWith(const UserPath& temporary, const UserPath& target) {
  const std::wstring from = Wide(temporary);
  const std::wstring to = Wide(target);
  // ReplaceFile keeps the old file's attributes and access rights.
  if (FileExists(target) && ::ReplaceFileW(to.c_str(), from.c_str(), nullptr,
                                           REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
    return true;
  return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

void RemoveFile(const UserPath& path) { ::DeleteFileW(Wide(path).c_str()); }

}  // namespace output

namespace {

// A copy of the deck under a plain name, removed with the object.
class PlainCopy : public ArchiverInput {
 public:
  using ArchiverInput::ArchiverInput;
  ~PlainCopy() override { ::DeleteFileA(path_.c_str()); }
};

}  // namespace

std::unique_ptr<ArchiverInput> NameForArchiver(const UserPath& deck,
                                               const UserPath& scratchFolder) {
  if (!deck.isUtf8()) return std::make_unique<ArchiverInput>(deck.bytes());
  const std::wstring wide = Wide(deck);
  // The short name, where the volume keeps them, is plain ASCII.
  std::wstring shortName(MAX_PATH, L'\0');
  const DWORD n = ::GetShortPathNameW(wide.c_str(), shortName.data(),
                                      static_cast<DWORD>(shortName.size()));
  std::string narrow;
  if (n > 0 && n < shortName.size()) {
    shortName.resize(n);
    if (win32::ToCodePageExactly(shortName, narrow)) return std::make_unique<ArchiverInput>(narrow);
  }
  // Otherwise a copy beside the scratch folder; a deck that cannot be copied
  // is handed over as it is, and the archiver reports it cannot open it.
  const std::string copy = scratchFolder.bytes() + ".pptx";
  if (::CopyFileW(wide.c_str(), win32::ToWide(copy, CP_ACP).c_str(), FALSE))
    return std::make_unique<PlainCopy>(copy);
  return std::make_unique<ArchiverInput>(copy);
}

bool DeleteFolder(const UserPath& path) {
  // The shell takes a list of paths, each ended by a NUL, the list by one more.
  std::string from = path.bytes();
  from.push_back('\0');
  SHFILEOPSTRUCTA operation{};
  operation.hwnd = win32::Form1Handle();
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.pTo = "";
  operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION;
  return ::SHFileOperationA(&operation) == 0;
}

namespace {

bool ForceFolders(std::string folder) {
  // A trailing separator names the same folder; a trailing byte 0x5C may
  // also be the second byte of a double-byte character.
  while (!folder.empty() && LastSeparator(folder) == folder.size() - 1) folder.pop_back();
  if (folder.empty()) return false;
  if (FolderExists(UserPath(folder))) return true;
  const std::size_t separator = LastSeparator(folder);
  if (separator != std::string::npos && separator > 0) ForceFolders(folder.substr(0, separator));
  ::CreateDirectoryA(folder.c_str(), nullptr);
  return FolderExists(UserPath(folder));
}

}  // namespace

bool ForceDirectories(const UserPath& path) { return ForceFolders(path.bytes()); }

namespace {

std::string FolderFromSystem(UINT (*fetch)(LPSTR, UINT)) {
  char buffer[260];
  const UINT n = fetch(buffer, sizeof buffer);
  if (n == 0 || n >= sizeof buffer) return {};
  return std::string(buffer, n);
}

}  // namespace

std::string WindowsDirectory() {
  return FolderFromSystem([](LPSTR buffer, UINT size) { return ::GetWindowsDirectoryA(buffer, size); });
}

std::string SystemDirectory() {
  return FolderFromSystem([](LPSTR buffer, UINT size) { return ::GetSystemDirectoryA(buffer, size); });
}

}  // namespace platform
