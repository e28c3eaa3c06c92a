#include "concurrency/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The body runs on a thread of its own, and the object's end waits for it:
// what the body did is there to read once the object is gone.
TEST(Thread, RunsTheBodyElsewhereAndItsEndWaitsForIt) {
  std::thread::id ranOn;
  std::atomic<bool> release{false};
  bool done = false;
  {
    concurrency::Thread thread;
    EXPECT_FALSE(thread.started());
    ASSERT_TRUE(thread.Start([&] {
      while (!release.load()) std::this_thread::yield();
      ranOn = std::this_thread::get_id();
      done = true;
    }));
    EXPECT_TRUE(thread.started());
    release = true;
  }
  EXPECT_TRUE(done);
  EXPECT_NE(ranOn, std::this_thread::get_id());
}

}  // namespace
