// The writer on a thread of its own, started with the first file. Each side
// wakes the other only when it sleeps, and the worker only for a batch of
// files, so that a stream of small files costs few system calls to hand over.

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "zipreader/file_writer.h"

namespace zipreader {
namespace {

struct Job {
  std::string folder, path, data, name;
};

// A sleeping worker is woken for this many files at once.
constexpr std::size_t kWakeBatch = 16;

}  // namespace

struct FileWriter::State {
  std::mutex mutex;
  std::condition_variable workerWakes, callerWakes;
  std::deque<Job> queue;
  std::size_t queuedBytes = 0;
  bool busy = false;  // the worker is writing a file it took from the queue
  bool workerSleeps = false, callerSleeps = false;
  bool quit = false;
  Done done;
  std::thread thread;

  void Run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      if (queue.empty()) {
        if (quit) return;
        workerSleeps = true;
        workerWakes.wait(lock, [&] { return !queue.empty() || quit; });
        workerSleeps = false;
        continue;
      }
      // Everything queued is taken at once: one lock for many files.
      std::deque<Job> batch;
      batch.swap(queue);
      busy = true;
      lock.unlock();
      Done result;
      std::size_t size = 0;
      for (Job& job : batch) {
        std::string error;
        bool ok = false;
        try {
          ok = WriteNow(job.folder, job.path, job.data, error);
        } catch (const std::exception&) {
          error = "out of memory";
        }
        size += job.data.size();
        if (ok)
          ++result.written;
        else
          result.failed.emplace_back(std::move(job.name), std::move(error));
      }
      batch.clear();
      lock.lock();
      busy = false;
      queuedBytes -= size;
      done.written += result.written;
      for (auto& failure : result.failed) done.failed.push_back(std::move(failure));
      // The caller waits for room (woken once half the bytes are written) or
      // for the last file.
      if (callerSleeps && (queuedBytes <= kMaxQueuedBytes / 2 || queue.empty()))
        callerWakes.notify_one();
    }
  }
};

FileWriter::FileWriter() : state_(new State) {}

FileWriter::~FileWriter() {
  State& s = *state_;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.quit = true;
  }
  s.workerWakes.notify_one();
  if (s.thread.joinable()) s.thread.join();
}

void FileWriter::Start(std::string folder, std::string path, std::string data, std::string name) {
  State& s = *state_;
  if (!s.thread.joinable()) {
    try {
      s.thread = std::thread([&s] { s.Run(); });
    } catch (const std::system_error&) {
      // No thread to be had: the file is written here and now.
      std::string error;
      std::lock_guard<std::mutex> lock(s.mutex);
      if (WriteNow(folder, path, data, error))
        ++s.done.written;
      else
        s.done.failed.emplace_back(std::move(name), std::move(error));
      return;
    }
  }
  std::unique_lock<std::mutex> lock(s.mutex);
  if (s.queuedBytes > 0 && s.queuedBytes + data.size() > kMaxQueuedBytes) {
    if (s.workerSleeps) s.workerWakes.notify_one();
    s.callerSleeps = true;
    s.callerWakes.wait(lock, [&] {
      return s.queuedBytes <= kMaxQueuedBytes / 2 || s.queuedBytes + data.size() <= kMaxQueuedBytes;
    });
    s.callerSleeps = false;
  }
  s.queuedBytes += data.size();
  s.queue.push_back({std::move(folder), std::move(path), std::move(data), std::move(name)});
  if (s.workerSleeps && (s.queue.size() >= kWakeBatch || s.queuedBytes >= kMaxQueuedBytes / 2))
    s.workerWakes.notify_one();
}

FileWriter::Done FileWriter::Finish() {
  State& s = *state_;
  std::unique_lock<std::mutex> lock(s.mutex);
  if (!s.queue.empty() || s.busy) {
    if (s.workerSleeps) s.workerWakes.notify_one();
    s.callerSleeps = true;
    s.callerWakes.wait(lock, [&] { return s.queue.empty() && !s.busy; });
    s.callerSleeps = false;
  }
  Done done = std::move(s.done);
  s.done = Done{};
  return done;
}

}  // namespace zipreader
