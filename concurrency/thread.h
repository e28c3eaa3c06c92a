// The one way a thread of ours starts: a plain thread that runs one body and
// is joined when the object goes. Where no thread can be had (a toolchain
// without threads, or a system that refuses one) Start says so, and the
// caller does the work itself.
#pragma once

#include <functional>
#include <utility>

#ifndef ORV_NO_THREADS
#include <system_error>
#include <thread>
#endif

namespace concurrency {

class Thread {
 public:
  Thread() = default;
  ~Thread() { Join(); }
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Runs `body` on a thread of its own; false, with `body` not run, when no
  // thread can be had.
  bool Start(std::function<void()> body) {
#ifndef ORV_NO_THREADS
    try {
      thread_ = std::thread(std::move(body));
      return true;
    } catch (const std::system_error&) {
      return false;
    }
#else
    (void)body;
    return false;
#endif
  }
  bool started() const {
#ifndef ORV_NO_THREADS
    return thread_.joinable();
#else
    return false;
#endif
  }
  // Waits for the body to end; nothing when none was started.
  void Join() {
#ifndef ORV_NO_THREADS
    if (thread_.joinable()) thread_.join();
#endif
  }

 private:
#ifndef ORV_NO_THREADS
  std::thread thread_;
#endif
};

}  // namespace concurrency
