// A worker thread fed through a queue. Jobs run one after another in the
// order handed over, on a thread started with the first job and kept until
// the object goes. Where no thread can be had (a toolchain without threads,
// or a system that refuses one) each job runs at once on the caller's
// thread instead, so the caller sees the same results, only later or
// sooner.
//
// Each job carries a weight (bytes, buffers, or just 1): the caller can wait
// until the weight in hand, handed over and not yet run to its end, falls to
// a bound, and so keep what waits in memory bounded. What a job produces is
// the caller's to keep; it may read it once WaitUntilDone returns. A job must
// not throw.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <utility>

#ifndef ORV_NO_THREADS
#include <condition_variable>
#include <mutex>
#endif

#include "concurrency/thread.h"

namespace concurrency {

// How a worker takes its jobs: each side wakes the other only while it
// sleeps, and a sleeping worker only once enough is queued, so that a stream
// of small jobs costs few system calls to hand over.
struct WorkerPace {
  // Jobs taken from the queue under one lock.
  std::size_t takeAtOnce = std::numeric_limits<std::size_t>::max();
  // A sleeping worker is woken once this many jobs are queued ...
  std::size_t wakeJobs = 1;
  // ... or once this much weight is in hand.
  std::size_t wakeWeight = std::numeric_limits<std::size_t>::max();
};

#ifndef ORV_NO_THREADS

template <class Job>
class QueuedWorker {
 public:
  explicit QueuedWorker(std::function<void(Job&)> run, WorkerPace pace = {})
      : run_(std::move(run)), pace_(pace) {}
  // Runs the jobs in hand, then ends the thread.
  ~QueuedWorker() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    workerWakes_.notify_one();
    thread_.Join();
  }
  QueuedWorker(const QueuedWorker&) = delete;
  QueuedWorker& operator=(const QueuedWorker&) = delete;

  void Hand(Job job, std::size_t weight = 1) {
    if (!thread_.started() && !thread_.Start([this] { Work(); })) {
      run_(job);  // no thread to be had: here and now
      return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back({std::move(job), weight});
    ++jobsInHand_;
    weightInHand_ += weight;
    if (workerSleeps_ && (queue_.size() >= pace_.wakeJobs || weightInHand_ >= pace_.wakeWeight))
      workerWakes_.notify_one();
  }
  // Waits until at most `bound` weight is in hand.
  void WaitForRoom(std::size_t bound) { Wait(false, bound); }
  // Waits until every job handed over has run.
  void WaitUntilDone() { Wait(true, 0); }

 private:
  struct Queued {
    Job job;
    std::size_t weight;
  };

  bool CallerMayGo() const {
    return jobsInHand_ == 0 || (!callerWantsAll_ && weightInHand_ <= callerBound_);
  }

  void Wait(bool all, std::size_t bound) {
    std::unique_lock<std::mutex> lock(mutex_);
    callerWantsAll_ = all;
    callerBound_ = bound;
    if (CallerMayGo()) return;
    if (workerSleeps_) workerWakes_.notify_one();
    callerSleeps_ = true;
    callerWakes_.wait(lock, [&] { return CallerMayGo(); });
    callerSleeps_ = false;
  }

  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      if (queue_.empty()) {
        if (quit_) return;
        workerSleeps_ = true;
        workerWakes_.wait(lock, [&] { return !queue_.empty() || quit_; });
        workerSleeps_ = false;
        continue;
      }
      std::deque<Queued> batch;
      if (queue_.size() <= pace_.takeAtOnce) {
        batch.swap(queue_);
      } else {
        for (std::size_t i = 0; i < pace_.takeAtOnce; ++i) {
          batch.push_back(std::move(queue_.front()));
          queue_.pop_front();
        }
      }
      lock.unlock();
      std::size_t weight = 0;
      for (Queued& queued : batch) {
        run_(queued.job);
        weight += queued.weight;
      }
      const std::size_t jobs = batch.size();
      batch.clear();  // outside the lock: a job may hold much memory
      lock.lock();
      jobsInHand_ -= jobs;
      weightInHand_ -= weight;
      if (callerSleeps_ && CallerMayGo()) callerWakes_.notify_one();
    }
  }

  const std::function<void(Job&)> run_;
  const WorkerPace pace_;
  std::mutex mutex_;
  std::condition_variable workerWakes_, callerWakes_;
  std::deque<Queued> queue_;
  std::size_t jobsInHand_ = 0, weightInHand_ = 0;
  bool workerSleeps_ = false, callerSleeps_ = false;
  bool callerWantsAll_ = false;
  std::size_t callerBound_ = 0;
  bool quit_ = false;
  Thread thread_;  // last: it starts and ends with everything above in place
};

#else

template <class Job>
class QueuedWorker {
 public:
  explicit QueuedWorker(std::function<void(Job&)> run, WorkerPace = {}) : run_(std::move(run)) {}
  QueuedWorker(const QueuedWorker&) = delete;
  QueuedWorker& operator=(const QueuedWorker&) = delete;
  void Hand(Job job, std::size_t = 1) { run_(job); }
  void WaitForRoom(std::size_t) {}
  void WaitUntilDone() {}

 private:
  const std::function<void(Job&)> run_;
};

#endif

}  // namespace concurrency
