#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/app_error.h"
#include "common/line_writer.h"
#include "common/program_paths.h"
#include "platform/platform.h"
#include "platform/win32/form1_win32.h"

namespace platform {
namespace {

// The run-time library's texts for the system's error codes.
UiText IoErrorText(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return UiText::Own("ファイルが見つかりません");
    case ERROR_PATH_NOT_FOUND: return UiText::Own("不正なファイル名です");
    case ERROR_TOO_MANY_OPEN_FILES: return UiText::Own("オープンしたファイルが多すぎます");
    case ERROR_ACCESS_DENIED: return UiText::Own("ファイルへのアクセスが拒否されました");
    default: return UiText::Own("I/O エラー (" + std::to_string(error) + ")");
  }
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

bool FileExists(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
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

std::unique_ptr<FileContent> OpenFileContent(const std::string& path) {
  return std::make_unique<ReadFileContent>(ReadFileBytes(path));
}

void SaveLines(const std::string& path, const std::vector<std::string>& lines) {
  const UiText cannotCreate =
      UiText::Own("ファイル ") + UiText::Narrow(path) + UiText::Own(" を作成できません");
  // Written beside the target and moved over it when complete, so that a
  // failure never leaves a half-written file in place of a good one.
  const std::string pathFolder = ProgramFolderOf(path);
  const char* folder = pathFolder.empty() ? "." : pathFolder.c_str();
  char temporary[MAX_PATH];
  if (!::GetTempFileNameA(folder, "orv", 0, temporary)) throw AppError(cannotCreate);
  FileHandle file(::CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    ::DeleteFileA(temporary);
    throw AppError(cannotCreate);
  }
  const bool written = WriteLinesTo(lines, [&](const char* data, std::size_t size) {
    return WriteAll(file.get(), data, size);
  });
  const bool closed = file.Close();
  if (!written || !closed) {
    ::DeleteFileA(temporary);
    throw AppError(UiText::Own("ストリームへの書き込みエラー"));
  }
  if (!::MoveFileExA(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    ::DeleteFileA(temporary);
    throw AppError(cannotCreate);
  }
}

bool DeleteFolder(const std::string& path) {
  // The shell takes a list of paths, each ended by a NUL, the list by one more.
  std::string from = path;
  from.push_back('\0');
  SHFILEOPSTRUCTA operation{};
  operation.hwnd = win32::Form1Handle();
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.pTo = "";
  operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION;
  return ::SHFileOperationA(&operation) == 0;
}

bool ForceDirectories(const std::string& path) {
  std::string folder = path;
  // A trailing separator names the same folder; a trailing byte 0x5C may
  // also be the second byte of a double-byte character.
  while (!folder.empty() && LastSeparator(folder) == folder.size() - 1) folder.pop_back();
  if (folder.empty()) return false;
  if (FolderExists(folder)) return true;
  const std::size_t separator = LastSeparator(folder);
  if (separator != std::string::npos && separator > 0) ForceDirectories(folder.substr(0, separator));
  ::CreateDirectoryA(folder.c_str(), nullptr);
  return FolderExists(folder);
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
  return FolderFromSystem([](LPSTR buffer, UINT size) { return ::GetWindowsDirectoryA(buffer, size); });
}

std::string SystemDirectory() {
  return FolderFromSystem([](LPSTR buffer, UINT size) { return ::GetSystemDirectoryA(buffer, size); });
}

}  // namespace platform
