// What the program takes from the operating system and its window toolkit.
// One implementation per platform: platform/posix/ and platform/win32/; the
// build picks one. Narrow strings are byte strings in the system code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/byte_output.h"
#include "common/status.h"
#include "common/user_interface.h"
#include "common/user_path.h"
#include "memory/large_pages.h"
#include "platform/code_page.h"

namespace platform {

// ---- Process -------------------------------------------------------------

// Full path of the running executable, as the system reports it (never argv[0]).
std::string ExecutablePath();
// The folder part of `path`, up to and including its last separator that is a
// character of its own (on Windows "\" or "/", never the second byte of a
// double-byte character; without one, a drive's "X:"); empty when there is
// none.
std::string FolderOf(std::string_view path);
// FolderOf(ExecutablePath()): where the program and its libraries lie.
std::string ProgramFolder();

// The separator the program puts between path parts.
char PathSeparator();
// `folder` with the separator appended unless its last byte already is one
// (a byte test, as the system's folder calls are answered).
std::string WithTrailingSeparator(std::string folder);

// The executable's file name converted from the OEM to the system code page
// (identity where there is no OEM code page).
std::string OemToSystem(std::string_view text);

// ---- Code pages: platform/code_page.h ------------------------------------

// ---- Memory --------------------------------------------------------------

// The large-page hint for a buffer about to be filled (memory/large_pages.h).
using memory::AdviseLargeBuffer;

// ---- Files and folders ---------------------------------------------------

// A file's whole content, valid while the object lives.
class FileContent {
 public:
  virtual ~FileContent() = default;
  virtual std::string_view bytes() const = 0;
  // The content as the caller's own string, leaving bytes() empty: handed
  // over without a copy where it was read into one.
  virtual std::string TakeBytes() { return std::string(bytes()); }
};
// Content read into memory.
class ReadFileContent : public FileContent {
 public:
  explicit ReadFileContent(std::string bytes) : bytes_(std::move(bytes)) {}
  std::string_view bytes() const override { return bytes_; }
  std::string TakeBytes() override { return std::move(bytes_); }

 private:
  std::string bytes_;
};
// A file's content, or why it could not be read.
using FileContentResult = Result<std::unique_ptr<FileContent>>;
// A name in the system code page through which an archiver library opens a
// deck, valid while the object lives (see FileSystem::NameForArchiver).
class ArchiverInput {
 public:
  explicit ArchiverInput(std::string path) : path_(std::move(path)) {}
  virtual ~ArchiverInput() = default;
  const std::string& path() const { return path_; }

 protected:
  std::string path_;
};
// What stands at a path, a link taken as what it points to.
struct PathFacts {
  enum class Kind { kFile, kFolder, kPipe, kOther };
  Kind kind = Kind::kOther;
  std::uint64_t size = 0;
};
// A folder below a walked folder that could not be read, and why.
struct UnreadableFolder {
  std::string path;
  Status status;
};
// Something below a walked folder that is not taken as a file.
struct SkippedEntry {
  enum class Kind {
    kNotAFile,      // a pipe, a device, a socket
    kDanglingLink,  // a link to nothing there
    kLinkToOther,   // a link to a folder (never followed) or to a pipe or device
  };
  std::string path;
  Kind kind = Kind::kNotAFile;
};
// Every file below a folder, and the folders below it that could not be read.
struct FolderTree {
  std::vector<std::string> files;  // sorted by path
  std::vector<UnreadableFolder> unreadable;
  std::vector<SkippedEntry> skipped;  // sorted by path
};
// A file opened once for any number of reads at given offsets.
class FileReader {
 public:
  virtual ~FileReader() = default;
  // Up to `count` bytes at `offset`; fewer only at the end of the file.
  virtual Result<std::string> ReadAt(std::uint64_t offset, std::size_t count) = 0;
};
// A file written as the walk goes, which takes the place of what stands at
// its path only when committed: a notes file of tens of megabytes is never
// held whole, and a failed save never leaves half a file where a good one
// was (see platform/pending_file.cpp). Destroyed uncommitted, it is
// discarded and the old file stays as it was.
class PendingFile : public ByteOutput {
 public:
  // Appends `bytes`, answering with this write's own failure. After a
  // failure nothing more is written and every call answers that failure.
  Status Write(std::string_view bytes) override = 0;
  // Puts the file in place; on failure (of this step or of an earlier
  // write) the file is discarded.
  virtual Status Commit() = 0;
  // The failure that Write or Commit answered, in the words the user is
  // shown; empty while there is none.
  virtual UiText FailureText() const = 0;
};
// The words for `path` that could not be made (`creating`: the file, or its
// move into place) or written, with `failure`'s reason where the platform
// names one.
UiText SaveFailureText(const UserPath& path, bool creating, const Status& failure);
// Commits `file`. A failure is a system error with the failed step's own
// code, told in FailureText's words: a host shows it as it always has and
// can tell it from a deck's failures by its kind.
Status CommitForTheUser(PendingFile& file);

// Writes to a pending file and answers every write as done: the file keeps
// its first failure and answers it at the commit. For a caller that walks
// the whole deck and asks its question before the file's failure is told,
// as the program always has.
class FailureAtCommit : public ByteOutput {
 public:
  explicit FailureAtCommit(PendingFile& file) : file_(file) {}
  Status Write(std::string_view bytes) override {
    (void)file_.Write(bytes);
    return Status::Ok();
  }

 private:
  PendingFile& file_;
};

// An exclusive lock, held while the object lives (see FileSystem::LockExclusively).
class ProcessLock {
 public:
  virtual ~ProcessLock() = default;
};
// The file operations of the deck run and the archive routes, behind one
// interface, so that the command can change some and tests can make any of
// them fail. SystemFileSystem() asks the system.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // True only for an existing file; a folder or a missing path gives false.
  virtual bool FileExists(const UserPath& path) = 0;
  // True for an existing folder.
  virtual bool FolderExists(const UserPath& path) = 0;
  // The file's content; a kSystem failure with the system's I/O text
  // (io_error_text.h) when it cannot be read.
  virtual FileContentResult OpenFileContent(const UserPath& path) = 0;
  // OpenFileContent where FileExists holds, null where it does not; the
  // system's asks once where it can.
  virtual FileContentResult OpenFileContentIfFile(const UserPath& path) = 0;
  // A new file for `path`, written as it goes and put in place at its
  // commit (see PendingFile). It fails only at its writes or commit.
  virtual std::unique_ptr<PendingFile> NewPendingFile(const UserPath& path) = 0;
  // The path itself when it is in the system code page; otherwise the
  // file's short name, or a copy under a plain name beside `scratchFolder`
  // that goes with the object.
  virtual std::unique_ptr<ArchiverInput> NameForArchiver(const UserPath& deck,
                                                         const UserPath& scratchFolder) = 0;
  // Removes a folder with its contents, on the calling thread, one file
  // after another; a link inside is removed, not followed. The system's
  // reason of the first removal that failed when anything is left.
  virtual Status DeleteFolder(const UserPath& path) = 0;
  // An exclusive lock shared by every process that names the same lock
  // file. Taking it waits for the holder; a holder that dies releases it.
  // Null when the lock file cannot be opened at all.
  virtual std::unique_ptr<ProcessLock> LockExclusively(const UserPath& lockFilePath) = 0;
  // Creates a folder and every missing parent; the system's reason of the
  // first folder that could not be made.
  virtual Status ForceDirectories(const UserPath& path) = 0;
  // One look at what stands at `path`.
  virtual Result<PathFacts> Look(const UserPath& path) = 0;
  // Opens a file for reads at offsets, without waiting on a pipe that nobody
  // writes.
  virtual Result<std::unique_ptr<FileReader>> OpenReader(const UserPath& path) = 0;
  // Every file below `folder` (a link to a file counts as a file; links to
  // folders are not followed), and each folder that could not be read.
  virtual FolderTree FilesBelow(const UserPath& folder) = 0;
};
FileSystem& SystemFileSystem();

// Forwards every operation to another file system; a wrapper derives from it
// and overrides only what it changes, so that no operation is dropped on the
// way (the command's run folder, Form1's folder removal on Windows, the
// tests' fault injection).
class FileSystemWrapper : public FileSystem {
 public:
  explicit FileSystemWrapper(FileSystem& target) : target_(target) {}
  bool FileExists(const UserPath& path) override { return target_.FileExists(path); }
  bool FolderExists(const UserPath& path) override { return target_.FolderExists(path); }
  FileContentResult OpenFileContent(const UserPath& path) override {
    return target_.OpenFileContent(path);
  }
  FileContentResult OpenFileContentIfFile(const UserPath& path) override {
    return target_.OpenFileContentIfFile(path);
  }
  std::unique_ptr<PendingFile> NewPendingFile(const UserPath& path) override {
    return target_.NewPendingFile(path);
  }
  std::unique_ptr<ArchiverInput> NameForArchiver(const UserPath& deck,
                                                 const UserPath& scratchFolder) override {
    return target_.NameForArchiver(deck, scratchFolder);
  }
  Status DeleteFolder(const UserPath& path) override { return target_.DeleteFolder(path); }
  std::unique_ptr<ProcessLock> LockExclusively(const UserPath& lockFilePath) override {
    return target_.LockExclusively(lockFilePath);
  }
  Status ForceDirectories(const UserPath& path) override { return target_.ForceDirectories(path); }
  Result<PathFacts> Look(const UserPath& path) override { return target_.Look(path); }
  Result<std::unique_ptr<FileReader>> OpenReader(const UserPath& path) override {
    return target_.OpenReader(path);
  }
  FolderTree FilesBelow(const UserPath& folder) override { return target_.FilesBelow(folder); }

 protected:
  FileSystem& target() { return target_; }

 private:
  FileSystem& target_;
};

// The Windows and system folders as the system reports them, without any
// trailing separator added; empty when the call fails.
std::string WindowsDirectory();
std::string SystemDirectory();

// ---- Libraries -----------------------------------------------------------

using LibraryHandle = std::uintptr_t;
// Loads a library by bare name through the system's library search; 0 on failure.
LibraryHandle OpenLibrary(const std::string& name);
// The same, answering with the system's reason when it cannot be loaded.
Result<LibraryHandle> OpenLibraryWithReason(const std::string& name);
void* LibrarySymbol(LibraryHandle library, const char* name);
bool CloseLibrary(LibraryHandle library);

// ---- User interface ------------------------------------------------------

// The platform's message boxes, captioned with `applicationTitle`.
std::unique_ptr<UserInterface> NewUserInterface(const std::string& applicationTitle);

}  // namespace platform
