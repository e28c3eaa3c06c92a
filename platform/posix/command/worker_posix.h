// Work in a child process of its own, talking with its parent over a
// two-way channel of whole messages. The decks of one batch run this way at
// the same time, each worker taking deck after deck: each child has its own
// module-wide archiver state, and only the parent shows messages and reads
// standard input.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::posix {

// One end of the channel. A message is sent with its length before it, so
// that the other end receives it whole or not at all.
class Channel {
 public:
  explicit Channel(int fd) : fd_(fd) {}
  bool Send(const std::string& message) const;
  // False at the end of the channel (the other side is gone) or on failure.
  bool Receive(std::string& message) const;
  // Tells the other end that nothing more comes, while still receiving.
  void EndSending() const;
  int fd() const { return fd_; }

 private:
  int fd_;
};

struct Worker {
  pid_t pid = -1;
  int fd = -1;  // the parent's end of the channel
};

// Starts `work` in a child process and returns at once. The child ends with
// the status `work` returns, without running the parent's exit handlers or
// destructors. Standard output and error are flushed first, so that nothing
// buffered is written twice. A worker with pid -1 could not be started.
Worker StartWorker(const std::function<int(const Channel& toParent)>& work);

// Waits for the worker to end and closes its channel. Its exit status, or -1
// when it ended otherwise (a signal).
int FinishWorker(const Worker& worker);

// Waits until one of `fds` can be read (or was closed); its index, or
// fds.size() once a signal came (see interrupt_posix.h).
std::size_t WaitForReadable(const std::vector<int>& fds);

}  // namespace platform::posix
