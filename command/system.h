// Every question the command asks of the system, behind one interface: what
// is at a path, its first bytes, the decks below a folder, making folders,
// standard input and output. Each answer carries the system's reason taken
// where the call failed. RealSystem() asks the system; tests may put
// another in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "command/status.h"

namespace command {

// What stands at a path, a link taken as what it points to.
struct PathFacts {
  enum class Kind { kFile, kFolder, kPipe, kOther };
  Kind kind = Kind::kOther;
  std::uint64_t size = 0;
};

// A folder below a -r argument that could not be read, and why.
struct UnreadableFolder {
  std::string path;
  Status status;
};

struct FolderTree {
  std::vector<std::string> files;  // every file below, sorted by path
  std::vector<UnreadableFolder> unreadable;
};

class System {
 public:
  virtual ~System() = default;
  // One stat of `path`.
  virtual Result<PathFacts> Look(const std::string& path) = 0;
  // Up to `count` bytes from the file's start; fewer when it is shorter.
  virtual Result<std::string> FirstBytes(const std::string& path, std::size_t count) = 0;
  // Up to `count` bytes at `offset`; empty when they cannot be read.
  virtual std::string BytesAt(const std::string& path, std::uint64_t offset, std::size_t count) = 0;
  // Every file below `folder` (a link to a file counts as a file; links to
  // folders are not followed), and each folder that could not be read.
  virtual FolderTree FilesBelow(const std::string& folder) = 0;
  // Makes `path` and its missing parents; the reason of the first mkdir
  // that failed.
  virtual Status MakeFolders(const std::string& path) = 0;
  // Writes `bytes` whole to `fd`; EPIPE when nobody reads it any more.
  virtual Status WriteAll(int fd, std::string_view bytes) = 0;
  // Reads standard input whole into a file in memory, which the archive
  // reader can seek in, kept until the process ends; its path. EINTR when a
  // signal came while waiting for input, EBADF when standard input was
  // closed.
  virtual Result<std::string> KeepStandardInput() = 0;
  // Holds each of standard input, output and error that is closed with
  // /dev/null opened the wrong way round, so that no file the run opens
  // later takes its number (a deck read from "standard input" would
  // otherwise be one of the run's own files) and its use still fails with
  // EBADF; WasClosed tells which were. Call first thing.
  virtual void ReserveStandardStreams() = 0;
  virtual bool WasClosed(int fd) = 0;
  // True when `fd` is a terminal.
  virtual bool IsTerminal(int fd) = 0;
  // True when `fd` is a pipe or a socket.
  virtual bool IsPipe(int fd) = 0;
  // The terminal's width in columns, or 0 when `fd` is none.
  virtual unsigned TerminalWidth(int fd) = 0;
};

System& RealSystem();

}  // namespace command
