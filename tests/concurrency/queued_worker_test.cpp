/*
 * Hands small integer jobs to a worker and checks order, completion, the bound on waiting weight,
 * and what destruction does. Each callback records into locals declared before the worker, so they
 * outlive it. Results are read only after WaitUntilDone or the worker's end.
 */
#include "concurrency/queued_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using concurrency::QueuedWorker;
using concurrency::WorkerPace;

TEST(QueuedWorker, RunsEveryJobInOrderAndIsDoneOnlyWhenTheLastHasRun) {
  // Weightless jobs too: done means no job left, not no weight left.
  for (const WorkerPace pace : {WorkerPace{}, WorkerPace{.takeAtOnce = 1},
                                WorkerPace{.wakeJobs = 16, .wakeWeight = 1000}}) {
    std::vector<int> ran;
    QueuedWorker<int> worker([&](int& job) { ran.push_back(job); }, pace);
    // Job 99 weighs 0, so waiting for the weight alone to reach zero could return before it runs.
    for (int i = 0; i < 100; ++i) worker.Hand(i, i % 3 == 0 ? 0 : 7);
    worker.WaitUntilDone();
    ASSERT_EQ(ran.size(), 100u);
    EXPECT_TRUE(std::is_sorted(ran.begin(), ran.end()));
    worker.Hand(100, 0);
    worker.WaitUntilDone();
    EXPECT_EQ(ran.back(), 100);
  }
}

TEST(QueuedWorker, WaitForRoomBoundsTheWeightInHand) {
  std::atomic<int> handed = 0, finished = 0, mostInHand = 0;
  QueuedWorker<int> worker([&](int&) {
    mostInHand = std::max(mostInHand.load(), handed - finished);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    ++finished;
  });
  for (int i = 0; i < 50; ++i) {
    worker.WaitForRoom(2);
    // Counted before Hand, since the job may run at once and must find itself included in handed.
    ++handed;
    worker.Hand(i, 1);
  }
  worker.WaitUntilDone();
  EXPECT_EQ(finished, 50);
  EXPECT_LE(mostInHand, 3);  // two in hand, and the one just handed over
}

TEST(QueuedWorker, ItsEndRunsTheJobsStillInHand) {
  std::atomic<int> ran = 0;
  {
    QueuedWorker<int> worker([&](int&) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
      ++ran;
    });
    // No WaitUntilDone here: leaving the block must finish all 20.
    for (int i = 0; i < 20; ++i) worker.Hand(i);
  }
  EXPECT_EQ(ran, 20);
}

}  // namespace
