// What the command alone asks of the system, behind one interface: its
// standard input, output and error, the terminal and pipes. Every file
// operation goes through platform::FileSystem instead. Each answer carries
// the system's reason taken where the call failed. RealSystem() asks the
// system; tests may put another in its place.
#pragma once

#include <string>
#include <string_view>

#include "common/status.h"
#include "platform/platform.h"

namespace command {

using platform::FolderTree;
using platform::PathFacts;
using platform::UnreadableFolder;

class System {
 public:
  virtual ~System() = default;
  // Writes `bytes` whole to the standard stream `fd`; EPIPE when nobody
  // reads it any more.
  virtual Status WriteAll(int fd, std::string_view bytes) = 0;
  // One line of standard input without its line end; false at its end
  // before any byte, or once a signal came.
  virtual bool ReadLine(std::string& line) = 0;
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

// The standard streams, named here so that the command's files need no
// system header for them.
inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

}  // namespace command
