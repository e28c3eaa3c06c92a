/*
 * Reads, writes and inspects files through the wide Win32 calls, taking paths in the internal
 * UTF-8 form. Paths go through Native right before the system call, which widens them and lifts
 * the length limit where needed. File operations signal failure by their result and leave the
 * reason in the thread's last error for LastErrorText, so cleanup on the way out must preserve it.
 * An OutputFile is used in the order CreateIn or CreateFor, Write, Commit; until Commit renames
 * it, the data sits under a temporary name that Discard, also run by the destructor, deletes.
 */
#include <windows.h>

#include <atomic>
#include <cstdio>

#include "zipreader/file_system.h"

namespace zipreader::fs {
namespace {

// Without the \\?\ prefix, CreateDirectoryW takes at most MAX_PATH - 12
// characters (room for an 8.3 name inside); the other calls take MAX_PATH.
constexpr std::size_t kLongPathFrom = MAX_PATH - 12;
// ReadFile and WriteFile take a 32-bit count: large transfers go in pieces.
constexpr DWORD kMaxTransfer = 1u << 30;

// Measures first, then converts. Empty text is handled apart because MultiByteToWideChar fails on
// a zero length. As the length is passed explicitly, no terminating NUL is counted and `wide` ends
// up exactly n characters long.
bool ToWide(UINT codePage, DWORD flags, std::string_view text, std::wstring& wide) {
  wide.clear();
  if (text.empty()) return true;
  int n =
      MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return false;
  wide.resize(static_cast<std::size_t>(n));
  return MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()),
                             wide.data(), n) == n;
}

// An empty result stands for empty input and for a failed conversion alike.
std::string FromWide(UINT codePage, const std::wstring& wide) {
  if (wide.empty()) return std::string();
  int n = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                              nullptr, nullptr);
  if (n <= 0) return std::string();
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

// Internal (UTF-8) path to a wide path for the file API. A path whose full
// form is too long for the plain calls goes in the form that lifts the
// MAX_PATH limit: \\?\C:\... for a drive path, \\?\UNC\server\share\... for
// a network path. The full form resolves a relative path and "." and "..",
// which the system no longer does for a path in that form.
std::wstring Native(const std::string& internal) {
  std::wstring wide;
  ToWide(CP_UTF8, 0, internal, wide);
  // A path already in prefixed or device form must not get a second prefix.
  if (wide.rfind(L"\\\\?\\", 0) == 0 || wide.rfind(L"\\\\.\\", 0) == 0) return wide;
  // With MAX_PATH at 260 the limit is 248: a full path of 247 characters (needed 248) stays plain,
  // one of 248 (needed 249) gets the prefix.
  const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  // `needed` counts the terminating NUL.
  if (needed == 0 || needed - 1 < kLongPathFrom) return wide;
  std::wstring full(needed, L'\0');
  const DWORD n = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  // On success the count leaves out the NUL, so n >= needed means the full path grew between the
  // two calls, as when the current folder changes.
  if (n == 0 || n >= needed) return wide;
  full.resize(n);
  // Dropping one of the two leading backslashes turns \\server\share into \\?\UNC\server\share.
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC" + full.substr(1);
  return L"\\\\?\\" + full;
}

}  // namespace

NameRules PlatformNameRules() { return NameRules::Windows; }
char PathSeparator() { return '\\'; }
bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

bool SystemPathToInternal(std::string_view systemPath, std::string& internal) {
  std::wstring wide;
  if (!ToWide(CP_ACP, 0, systemPath, wide)) return false;
  internal = FromWide(CP_UTF8, wide);
  return true;
}

// The strict flag makes bytes that are invalid in the chosen code page fail the call, leaving
// `internal` untouched, instead of turning them into replacement characters under which different
// names could become equal.
bool EntryNameToInternal(std::string_view stored, bool utf8, std::string& internal) {
  std::wstring wide;
  if (!ToWide(utf8 ? CP_UTF8 : CP_ACP, MB_ERR_INVALID_CHARS, stored, wide)) return false;
  internal = FromWide(CP_UTF8, wide);
  return true;
}

std::string InternalToDisplay(std::string_view internal) {
  std::wstring wide;
  if (!ToWide(CP_UTF8, 0, internal, wide)) return std::string(internal);
  return FromWide(CP_ACP, wide);
}

// Makes names that differ only in case equal: "a.TXT" and "A.txt" both give "A.TXT". A name that
// cannot be converted is returned as it came, so it still equals itself.
std::string ComparableName(std::string_view internal) {
  std::wstring wide;
  if (!ToWide(CP_UTF8, 0, internal, wide) || wide.empty()) return std::string(internal);
  // The invariant locale's upper case, character for character, as the file
  // system's own case table folds names.
  std::wstring upper(wide.size(), L'\0');
  const int n = static_cast<int>(wide.size());
  if (LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, wide.data(), n, upper.data(), n) != n)
    return std::string(internal);
  return FromWide(CP_UTF8, upper);
}

// Any failure to read the attributes, a denied access included, counts as Missing.
Kind KindOf(const std::string& path) {
  DWORD attributes = GetFileAttributesW(Native(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Kind::Missing;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Kind::Folder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return Kind::Other;
  return Kind::File;
}

bool MakeFolder(const std::string& path) {
  if (CreateDirectoryW(Native(path).c_str(), nullptr)) return true;
  DWORD error = GetLastError();
  // The same error comes back when a file holds the name, so only a folder found there counts as
  // success.
  if (error == ERROR_ALREADY_EXISTS && KindOf(path) == Kind::Folder) return true;
  // KindOf makes system calls of its own, which may have replaced the error.
  SetLastError(error);
  return false;
}

// Without the flag that allows copying, a move to another volume fails, so the temporary file has
// to be on the target's volume.
bool ReplaceFile(const std::string& from, const std::string& to) {
  return MoveFileExW(Native(from).c_str(), Native(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

bool RemoveFile(const std::string& path) { return DeleteFileW(Native(path).c_str()) != 0; }

std::string LastErrorText() {
  DWORD error = GetLastError();
  char text[512];
  // Inserts are ignored because no arguments are passed for placeholders such as %1.
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           error, 0, text, sizeof text, nullptr);
  while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == '.')) --n;
  if (n == 0) {
    std::snprintf(text, sizeof text, "system error %lu", static_cast<unsigned long>(error));
    return text;
  }
  return std::string(text, n);
}

InputFile::~InputFile() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool InputFile::Open(const std::string& path) {
  HANDLE h = CreateFileW(Native(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  // Pipes and consoles are refused, since ReadAt needs a file with a size and free positioning.
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &size)) {
    CloseHandle(h);
    // GetFileType may succeed for a refused handle and leave no useful error, so one is set after
    // the close.
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  handle_ = reinterpret_cast<std::intptr_t>(h);
  size_ = static_cast<std::uint64_t>(size.QuadPart);
  return true;
}

// Returns the bytes read, fewer than `count` only at the end of the file, or -1 on failure. The
// offset travels in the OVERLAPPED, yet the call still blocks, as Open did not ask for overlapped
// access.
std::int64_t InputFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) {
  if (memory_ != nullptr) return ReadMemoryAt(offset, buffer, count);
  std::size_t done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < count) {
    OVERLAPPED at = {};
    std::uint64_t position = offset + done;
    at.Offset = static_cast<DWORD>(position);
    at.OffsetHigh = static_cast<DWORD>(position >> 32);
    DWORD chunk = count - done > kMaxTransfer ? kMaxTransfer : static_cast<DWORD>(count - done);
    DWORD n = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), out + done, chunk, &n, &at)) {
      // A positioned read starting at or past the end fails with this error; what was read before
      // it still counts.
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return -1;
    }
    if (n == 0) break;
    done += n;
  }
  return static_cast<std::int64_t>(done);
}

OutputFile::~OutputFile() { Discard(); }

// The process id and a counter shared by all threads keep names apart, and CREATE_NEW refuses an
// existing file, so a leftover of the same name only costs another attempt.
bool OutputFile::CreateIn(const std::string& folder) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[64];
    std::snprintf(name, sizeof name, "~zr%lu-%u.part",
                  static_cast<unsigned long>(GetCurrentProcessId()), counter.fetch_add(1));
    std::string path = folder.empty() ? std::string(name) : folder + '\\' + name;
    HANDLE h = CreateFileW(Native(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      handle_ = reinterpret_cast<std::intptr_t>(h);
      tempPath_ = std::move(path);
      return true;
    }
    // Other errors, such as a missing folder, would recur under every name.
    if (GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

bool OutputFile::CreateFor(const std::string& folder, const std::string&) {
  return CreateIn(folder);
}

bool OutputFile::Write(const void* data, std::size_t count) {
  const char* in = static_cast<const char*>(data);
  while (count > 0) {
    DWORD chunk = count > kMaxTransfer ? kMaxTransfer : static_cast<DWORD>(count);
    DWORD n = 0;
    // Success with zero bytes written would otherwise repeat forever.
    if (!WriteFile(reinterpret_cast<HANDLE>(handle_), in, chunk, &n, nullptr) || n == 0)
      return false;
    in += n;
    count -= n;
  }
  return true;
}

bool OutputFile::Close() {
  if (handle_ == -1) return true;
  HANDLE h = reinterpret_cast<HANDLE>(handle_);
  // Cleared before closing, so that a later Discard cannot close the handle twice.
  handle_ = -1;
  return CloseHandle(h) != 0;
}

bool OutputFile::Commit(const std::string& path) {
  // The file must be closed first: it was opened without sharing, which would block the rename.
  if (!Close() || !ReplaceFile(tempPath_, path)) {
    DWORD error = GetLastError();
    Discard();
    SetLastError(error);
    return false;
  }
  tempPath_.clear();
  return true;
}

// Can be called repeatedly and after a Commit, when nothing is left to delete. It keeps the last
// error, so a caller can still report the failure that led here.
void OutputFile::Discard() {
  DWORD error = GetLastError();
  Close();
  if (!tempPath_.empty()) DeleteFileW(Native(tempPath_).c_str());
  tempPath_.clear();
  SetLastError(error);
}

}  // namespace zipreader::fs
