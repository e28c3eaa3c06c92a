// The process's standard input, output and error, the terminal and pipes,
// behind one interface: what the Linux command asks of the system beside
// its files (POSIX only). Every file operation goes through
// platform::FileSystem instead. Each answer that can fail carries the
// system's reason taken where the call failed. SystemStandardStreams() asks
// the system; tests may put another in its place.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/status.h"

namespace platform {

// The standard streams, named here so that their users need no system
// header for them.
inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

class StandardStreams {
 public:
  virtual ~StandardStreams() = default;
  // Writes `bytes` whole to the standard stream `stream`; EPIPE when nobody
  // reads it any more.
  virtual Status WriteAll(int stream, std::string_view bytes) = 0;
  // The same for a pipe whose reader may stop reading: written a pipe's
  // buffer at a time, each after a wait for room that a signal ends
  // (platform/signals.h), so that such a reader cannot hold the run past a
  // signal; EINTR then.
  virtual Status WriteWhenReady(int stream, std::string_view bytes) = 0;
  // One line of standard input without its line end, read byte by byte so
  // that the rest stays for whoever reads it next; the bytes before the end
  // of input or a failed read count as a line. Nullopt at the end of input
  // before any byte; EINTR once a signal came; the read's reason when it
  // fails before any byte.
  virtual Result<std::optional<std::string>> ReadLine() = 0;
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
  virtual bool WasClosed(int stream) = 0;
  // True when `stream` is a terminal.
  virtual bool IsTerminal(int stream) = 0;
  // True when `stream` is a pipe or a socket.
  virtual bool IsPipe(int stream) = 0;
  // The terminal's width in columns, or 0 when `stream` is none.
  virtual unsigned TerminalWidth(int stream) = 0;
};

StandardStreams& SystemStandardStreams();

}  // namespace platform
