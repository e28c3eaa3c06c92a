// windows.h first: shellapi.h needs what it declares.
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/io_error_text.h"
#include "platform/file_operations.h"
#include "platform/output_file.h"
#include "platform/platform.h"
#include "platform/win32/files_win32.h"
#include "platform/win32/long_path_win32.h"
#include "platform/win32/path_text_win32.h"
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

// A Windows error as a Status: its code, and the program's text for it.
Status SystemError(DWORD error) {
  return Status::Error(static_cast<int>(error), IoErrorText(error).JoinedBytes());
}

using win32::LongForm;
using win32::WidePath;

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

// The folder part of a path as FolderPartLength cuts it, stepping over the
// double-byte characters of a code-page path.
std::string FolderPart(const UserPath& path) {
  const win32::LeadByteTest test = path.isUtf8() ? nullptr : &win32::IsSystemLeadByte;
  return path.bytes().substr(0, win32::FolderPartLength(path.bytes(), test));
}

// A failed call's own error; a call that failed without naming one is
// still a failure.
Status LastError(DWORD fallback) {
  const DWORD error = ::GetLastError();
  return SystemError(error != 0 ? error : fallback);
}

Status WriteAll(HANDLE file, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1 << 20));
    DWORD written = 0;
    if (!::WriteFile(file, data + done, chunk, &written, nullptr))
      return LastError(ERROR_WRITE_FAULT);
    if (written == 0) return SystemError(ERROR_WRITE_FAULT);
    done += written;
  }
  return Status::Ok();
}

}  // namespace

bool FileExists(const UserPath& path) {
  const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const UserPath& path) {
  const std::wstring longForm = LongForm(path);
  const DWORD attributes = longForm.empty() ? ::GetFileAttributesA(path.bytes().c_str())
                                            : ::GetFileAttributesW(longForm.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

// The system's refusal of a read, in the program's I/O text.
Status ReadFailure(DWORD error) {
  return Status::SystemError(static_cast<int>(error), IoErrorText(error));
}

Status ReadFileBytes(const UserPath& path, std::string& content) {
  const std::wstring longForm = LongForm(path);
  FileHandle file(longForm.empty()
                      ? ::CreateFileA(path.bytes().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                      : ::CreateFileW(longForm.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return ReadFailure(::GetLastError());
  LARGE_INTEGER size;
  if (::GetFileSizeEx(file.get(), &size) && size.QuadPart > 0)
    content.reserve(static_cast<std::size_t>(size.QuadPart));
  char chunk[65536];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr))
      return ReadFailure(::GetLastError());
    if (got == 0) break;
    content.append(chunk, got);
  }
  return Status::Ok();
}

}  // namespace

Result<std::unique_ptr<FileContent>> OpenFileContent(const UserPath& path) {
  std::string content;
  if (const Status read = ReadFileBytes(path, content); !read.ok())
    return Result<std::unique_ptr<FileContent>>::Error(read);
  return Result<std::unique_ptr<FileContent>>::Of(
      std::make_unique<ReadFileContent>(std::move(content)));
}

namespace output {
namespace {

class HandleFile : public File {
 public:
  explicit HandleFile(HANDLE handle) : file_(handle) {}
  Status Write(const char* data, std::size_t size) override {
    return WriteAll(file_.get(), data, size);
  }
  Status Close() override { return file_.Close() ? Status::Ok() : LastError(ERROR_WRITE_FAULT); }

 private:
  FileHandle file_;
};

Result<std::unique_ptr<File>> Create(const UserPath& path, DWORD disposition) {
  HANDLE handle = ::CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return Result<std::unique_ptr<File>>::Error(LastError(ERROR_CANNOT_MAKE));
  return Result<std::unique_ptr<File>>::Of(std::make_unique<HandleFile>(handle));
}

}  // namespace

// Symbolic links are rare on Windows and replaced as files.
WriteTarget ResolveWriteTarget(const UserPath& path) { return {path, {}}; }

std::unique_ptr<File> CreateTemporaryBeside(const UserPath& target, UserPath& temporaryPath) {
  const std::string folder = FolderPart(target);
  for (unsigned n = 0; n < kTemporaryNameAttempts; ++n) {
    const std::string path = folder + TemporaryName(n);
    temporaryPath = target.isUtf8() ? UserPath::Utf8(path) : UserPath(path);
    Result<std::unique_ptr<File>> created = Create(temporaryPath, CREATE_NEW);
    if (created.ok()) return std::move(created.value);
    if (created.status.code() != static_cast<int>(ERROR_FILE_EXISTS)) break;
  }
  return nullptr;
}

Result<std::unique_ptr<File>> OpenForOverwrite(const UserPath& target) {
  return Create(target, CREATE_ALWAYS);
}

Status ReplaceWith(const UserPath& temporary, const UserPath& target) {
  const std::wstring from = WidePath(temporary);
  const std::wstring to = WidePath(target);
  const bool exists = FileExists(target);
  // ReplaceFile keeps the old file's attributes and access rights. Past
  // MAX_PATH it is not used: some implementations of it build a scratch
  // name in a MAX_PATH buffer and write past its end. There the move below
  // keeps the old file's attributes, and the folder's rights apply.
  const bool deep = !LongForm(target).empty();
  if (exists && !deep &&
      ::ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                     nullptr))
    return Status::Ok();
  const DWORD attributes = exists ? ::GetFileAttributesW(to.c_str()) : INVALID_FILE_ATTRIBUTES;
  if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING))
    return LastError(ERROR_CANNOT_MAKE);
  if (deep && attributes != INVALID_FILE_ATTRIBUTES)
    ::SetFileAttributesW(to.c_str(), attributes & ~FILE_ATTRIBUTE_DIRECTORY);
  return Status::Ok();
}

void RemoveFile(const UserPath& path) { ::DeleteFileW(WidePath(path).c_str()); }

bool SaveFailuresNameTheReason() { return false; }

}  // namespace output

namespace {

// A third-party archiver library takes paths in the system code page of
// fewer than MAX_PATH bytes.
bool ArchiverTakes(const std::string& narrow) { return narrow.size() < MAX_PATH; }

// The deck's short (8.3) path, where the volume keeps short names, when the
// code page holds it and an archiver takes it.
bool ShortPathFor(const UserPath& deck, std::string& narrow) {
  const std::wstring path = WidePath(deck);
  const DWORD needed = ::GetShortPathNameW(path.c_str(), nullptr, 0);
  if (needed == 0) return false;
  std::wstring shortPath(needed, L'\0');
  const DWORD n = ::GetShortPathNameW(path.c_str(), shortPath.data(), needed);
  if (n == 0 || n >= needed) return false;
  shortPath.resize(n);
  return win32::ToCodePageExactly(win32::WithoutLongPrefix(shortPath), narrow) &&
         ArchiverTakes(narrow);
}

// A copy of the deck under a plain name, removed with the object.
class PlainCopy : public ArchiverInput {
 public:
  PlainCopy(std::string path, std::wstring widePath)
      : ArchiverInput(std::move(path)), widePath_(std::move(widePath)) {}
  ~PlainCopy() override { ::DeleteFileW(widePath_.c_str()); }

 private:
  std::wstring widePath_;
};

}  // namespace

std::unique_ptr<ArchiverInput> NameForArchiver(const UserPath& deck,
                                               const UserPath& scratchFolder) {
  if (!deck.isUtf8() && ArchiverTakes(deck.bytes()) && LongForm(deck).empty())
    return std::make_unique<ArchiverInput>(deck.bytes());
  std::string shortPath;
  if (ShortPathFor(deck, shortPath)) return std::make_unique<ArchiverInput>(shortPath);
  // Otherwise a copy beside the scratch folder; a deck that cannot be copied
  // is handed over as it is, and the archiver reports it cannot open it.
  const std::string copy = scratchFolder.bytes() + ".pptx";
  std::wstring wideCopy = WidePath(UserPath(copy));
  if (::CopyFileW(WidePath(deck).c_str(), wideCopy.c_str(), FALSE))
    return std::make_unique<PlainCopy>(copy, std::move(wideCopy));
  return std::make_unique<ArchiverInput>(copy);
}

namespace {

// Removes a folder with everything in it through the wide functions, which
// take `folder` in its "\\?\" form at any depth. A link to a folder, the
// folder itself included, is removed, not followed.
bool RemoveTree(const std::wstring& folder) {
  const DWORD folderAttributes = ::GetFileAttributesW(folder.c_str());
  if (folderAttributes != INVALID_FILE_ATTRIBUTES &&
      (folderAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return ::RemoveDirectoryW(folder.c_str()) != FALSE;
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L'\\' + name;
      const DWORD attributes = found.dwFileAttributes;
      if (attributes & FILE_ATTRIBUTE_READONLY) {
        const DWORD writable = attributes & ~DWORD{FILE_ATTRIBUTE_READONLY};
        ::SetFileAttributesW(path.c_str(), writable ? writable : FILE_ATTRIBUTE_NORMAL);
      }
      if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        ::DeleteFileW(path.c_str());
      else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        ::RemoveDirectoryW(path.c_str());
      else
        RemoveTree(path);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
  }
  return ::RemoveDirectoryW(folder.c_str()) != FALSE;
}

// Whether a part inside `folder` (in its "\\?\" form) has a path that
// comes near MAX_PATH: one that leaves no room for the 8.3 name a folder's
// search appends.
bool HoldsLongPath(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool holds = false;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L'\\' + name;
    const DWORD attributes = found.dwFileAttributes;
    holds = win32::WithoutLongPrefix(path).size() >= win32::kFolderPathLimit ||
            ((attributes & FILE_ATTRIBUTE_DIRECTORY) &&
             !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) && HoldsLongPath(path));
  } while (!holds && ::FindNextFileW(search, &found));
  ::FindClose(search);
  return holds;
}

}  // namespace

Status DeleteFolder(const UserPath& path) { return win32::DeleteFolderOwnedBy(path, nullptr); }

namespace win32 {

Status DeleteFolderOwnedBy(const UserPath& path, HWND owner) {
  // The shell cannot remove a part whose path comes near MAX_PATH, and Wine's
  // shell then removes the files of the current folder instead: such a
  // folder is removed through the long form.
  const std::wstring longForm = LongForm(path, 0);
  if (!LongForm(path).empty() || HoldsLongPath(longForm))
    return RemoveTree(longForm) ? Status::Ok() : SystemError(::GetLastError());
  // The shell takes a list of paths, each ended by a NUL, the list by one more.
  std::string from = path.bytes();
  from.push_back('\0');
  SHFILEOPSTRUCTA operation{};
  operation.hwnd = owner;
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.pTo = "";
  operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION;
  const int result = ::SHFileOperationA(&operation);
  return result == 0 ? Status::Ok() : SystemError(static_cast<DWORD>(result));
}

WindowOwnedFileSystem::WindowOwnedFileSystem(HWND owner)
    : FileSystemWrapper(SystemFileSystem()), owner_(owner) {}

Status WindowOwnedFileSystem::DeleteFolder(const UserPath& path) {
  return DeleteFolderOwnedBy(path, owner_);
}

}  // namespace win32

namespace {

bool IsSeparatorByte(char c) { return c == '\\' || c == '/'; }

bool CreateFolder(const UserPath& folder) {
  const std::wstring longForm = LongForm(folder, win32::kFolderPathLimit);
  return longForm.empty() ? ::CreateDirectoryA(folder.bytes().c_str(), nullptr) != FALSE
                          : ::CreateDirectoryW(longForm.c_str(), nullptr) != FALSE;
}

bool ForceFolders(const UserPath& path) {
  // A trailing separator names the same folder; a trailing byte 0x5C may
  // also be the second byte of a double-byte character.
  std::string bytes = path.bytes();
  while (!bytes.empty() && IsSeparatorByte(bytes.back()) &&
         FolderPart(UserPath(bytes)).size() == bytes.size())
    bytes.pop_back();
  if (bytes.empty()) return false;
  const UserPath folder(bytes);
  if (FolderExists(folder)) return true;
  const std::string parent = FolderPart(folder);
  if (!parent.empty() && parent.size() < bytes.size()) ForceFolders(UserPath(parent));
  CreateFolder(folder);
  return FolderExists(folder);
}

}  // namespace

Status ForceDirectories(const UserPath& path) {
  if (ForceFolders(path)) return Status::Ok();
  return SystemError(::GetLastError());
}

Result<PathFacts> Look(const UserPath& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data))
    return Result<PathFacts>::Error(SystemError(::GetLastError()));
  PathFacts facts;
  facts.kind = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? PathFacts::Kind::kFolder
                                                                  : PathFacts::Kind::kFile;
  facts.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return Result<PathFacts>::Of(facts);
}

namespace {

class HandleReader : public FileReader {
 public:
  explicit HandleReader(HANDLE handle) : file_(handle) {}
  Result<std::string> ReadAt(std::uint64_t offset, std::size_t count) override {
    std::string bytes(count, '\0');
    std::size_t done = 0;
    while (done < count) {
      OVERLAPPED at{};
      at.Offset = static_cast<DWORD>(offset + done);
      at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
      DWORD got = 0;
      if (!::ReadFile(file_.get(), bytes.data() + done, chunk, &got, &at)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_HANDLE_EOF) break;
        return Result<std::string>::Error(SystemError(error));
      }
      if (got == 0) break;
      done += got;
    }
    bytes.resize(done);
    return Result<std::string>::Of(std::move(bytes));
  }

 private:
  FileHandle file_;
};

void ListFilesBelow(const std::wstring& folder, const std::string& shown, FolderTree& tree) {
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    tree.unreadable.push_back({shown, SystemError(::GetLastError())});
    return;
  }
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::string path = shown + '\\' + win32::ToSystemCodePage(name);
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      tree.files.push_back(path);
    else if (!(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
      ListFilesBelow(folder + L'\\' + name, path, tree);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

}  // namespace

Result<std::unique_ptr<FileReader>> OpenReader(const UserPath& path) {
  const HANDLE handle = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return Result<std::unique_ptr<FileReader>>::Error(SystemError(::GetLastError()));
  return Result<std::unique_ptr<FileReader>>::Of(std::make_unique<HandleReader>(handle));
}

FolderTree FilesBelow(const UserPath& folder) {
  FolderTree tree;
  std::string shown = folder.bytes();
  while (!shown.empty() && IsSeparatorByte(shown.back())) shown.pop_back();
  ListFilesBelow(WidePath(UserPath(shown)), shown, tree);
  std::sort(tree.files.begin(), tree.files.end());
  return tree;
}

namespace {

std::string FolderFromSystem(UINT (*fetch)(LPSTR, UINT)) {
  char buffer[260];
  const UINT n = fetch(buffer, sizeof buffer);
  if (n == 0 || n >= sizeof buffer) return {};
  return std::string(buffer, n);
}

}  // namespace

std::string WindowsDirectory() {
  return FolderFromSystem(
      [](LPSTR buffer, UINT size) { return ::GetWindowsDirectoryA(buffer, size); });
}

std::string SystemDirectory() {
  return FolderFromSystem(
      [](LPSTR buffer, UINT size) { return ::GetSystemDirectoryA(buffer, size); });
}

}  // namespace platform
