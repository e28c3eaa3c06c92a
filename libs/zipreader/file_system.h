// The few file operations the ZIP reader needs, one implementation file per
// platform (file_system_posix.cpp, file_system_win32.cpp).
//
// Paths inside the reader are "internal" byte strings: the bytes as they are
// on POSIX, UTF-8 on Windows (where every call goes through the wide API).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zipreader::fs {

// Which set of entry-name rules protects this platform's file system.
enum class NameRules { Posix, Windows };
NameRules PlatformNameRules();

// The separator put between path parts, and the bytes that end a folder
// part of a caller's path.
char PathSeparator();
bool IsPathSeparator(char c);

// A caller's path (system code page) in internal form. False when it cannot
// be converted.
bool SystemPathToInternal(std::string_view systemPath, std::string& internal);
// An entry name as stored in the archive, in internal form. `utf8` is the
// archive's UTF-8 flag; names without it are in the system code page.
bool EntryNameToInternal(std::string_view stored, bool utf8, std::string& internal);
// An internal path or name as text for reports (system code page).
std::string InternalToDisplay(std::string_view internal);
// An internal path in the form this platform's file systems compare names:
// as it is on POSIX, upper-cased on Windows, where case is ignored.
std::string ComparableName(std::string_view internal);

enum class Kind { Missing, File, Folder, Other };
Kind KindOf(const std::string& path);

// Creates one folder; true when it exists as a folder afterwards.
bool MakeFolder(const std::string& path);
// Renames `from` over `to`, replacing an existing file.
bool ReplaceFile(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);

// Text for the error of the last failed call on this thread.
std::string LastErrorText();

// A file opened for reading at given offsets.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool Open(const std::string& path);
  // Reads `size` bytes at `data` as the file's content, in place: no copy
  // is made and the caller keeps them alive and unchanged while this reads.
  void OpenMemory(const void* data, std::uint64_t size) {
    memory_ = static_cast<const unsigned char*>(data);
    size_ = size;
  }
  std::uint64_t Size() const { return size_; }
  // Reads up to `count` bytes at `offset`; the number read, -1 on failure.
  // Fewer bytes only at the end of the file.
  std::int64_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count);

 private:
  // ReadAt of a file opened from memory.
  std::int64_t ReadMemoryAt(std::uint64_t offset, void* buffer, std::size_t count) const;

  std::intptr_t handle_ = -1;
  std::uint64_t size_ = 0;
  const unsigned char* memory_ = nullptr;  // set by OpenMemory
};

// A new file in a given folder: unnamed until Commit where the file system
// has unnamed files (O_TMPFILE on Linux), otherwise under a hidden temporary
// name of its own that Commit renames, or (CreateFor) under its own name
// where that was free. One not committed leaves nothing.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // closes and removes a file not yet committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool CreateIn(const std::string& folder);
  // CreateIn for a file that Commit will name `path`. Where nothing stands
  // at `path` the platform may create it there at once (on Linux an unnamed
  // file and its link cost twice the kernel's work of a plain new file);
  // Discard then removes it, so that a file not committed still leaves
  // nothing behind.
  bool CreateFor(const std::string& folder, const std::string& path);
  bool Write(const void* data, std::size_t count);
  // Closes the file and gives it the name `path` (links an unnamed file,
  // renames a named one), replacing an existing file.
  bool Commit(const std::string& path);
  // Closes and removes the temporary file.
  void Discard();

 private:
  bool Close();
  std::intptr_t handle_ = -1;
  std::string tempPath_;
};

}  // namespace zipreader::fs
