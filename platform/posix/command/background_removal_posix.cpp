#include "platform/posix/command/background_removal_posix.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/platform.h"

namespace platform::posix {

struct BackgroundRemoval::State {
  struct Job {
    std::string asked, aside;
  };
  std::mutex mutex;
  std::condition_variable wakes, idle;
  std::deque<Job> queue;
  bool busy = false;
  bool quit = false;
  unsigned moved = 0;
  std::vector<std::string> failed;
  std::thread thread;

  void Run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wakes.wait(lock, [&] { return !queue.empty() || quit; });
      if (queue.empty()) return;
      Job job = std::move(queue.front());
      queue.pop_front();
      busy = true;
      lock.unlock();
      const bool removed = DeleteFolder(UserPath(job.aside));
      lock.lock();
      busy = false;
      if (!removed) failed.push_back(std::move(job.asked));
      if (queue.empty()) idle.notify_all();
    }
  }
};

BackgroundRemoval::BackgroundRemoval() : state_(new State) {}

BackgroundRemoval::~BackgroundRemoval() {
  State& s = *state_;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.quit = true;
  }
  s.wakes.notify_one();
  if (s.thread.joinable()) s.thread.join();
}

bool BackgroundRemoval::Remove(const std::string& folder) {
  State& s = *state_;
  if (!s.thread.joinable()) {
    try {
      s.thread = std::thread([&s] { s.Run(); });
    } catch (const std::system_error&) {
      return false;
    }
  }
  // Beside the folder, so that moving it is a rename within its parent.
  const std::string aside = folder + ".removing" + std::to_string(s.moved++);
  if (std::rename(folder.c_str(), aside.c_str()) != 0) return false;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.queue.push_back({folder, aside});
  }
  s.wakes.notify_one();
  return true;
}

std::vector<std::string> BackgroundRemoval::Finish() {
  State& s = *state_;
  std::unique_lock<std::mutex> lock(s.mutex);
  s.idle.wait(lock, [&] { return s.queue.empty() && !s.busy; });
  return std::exchange(s.failed, {});
}

}  // namespace platform::posix
