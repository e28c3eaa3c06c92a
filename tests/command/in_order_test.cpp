// Output of decks that run at once comes out in argument order.
#include "command/in_order.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using command::InOrder;

// Runs on one thread: Say keeps the output of a deck whose turn has not come and returns, so
// nothing here can block.
TEST(InOrder, LaterDecksAreHeldUntilEveryEarlierOneHasFinished) {
  std::vector<std::string> written;
  std::vector<std::size_t> fronts;
  // The callback hears of each deck that moves to the front. Deck 0 is there from the start, so
  // only 1 and 2 are reported.
  InOrder order(3, 3, [&](std::size_t deck) { fronts.push_back(deck); });
  order.Say(2, [&] { written.push_back("c1"); });
  order.Say(0, [&] { written.push_back("a1"); });  // first in line: at once
  order.Say(1, [&] { written.push_back("b1"); });
  // Finishing out of turn releases nothing: c1 stays held until decks 0 and 1 are done.
  order.Finish(2);
  EXPECT_EQ(written, (std::vector<std::string>{"a1"}));
  order.Say(0, [&] { written.push_back("a2"); });
  order.Finish(0);  // deck 1 is first in line now: its held output goes
  EXPECT_EQ(written, (std::vector<std::string>{"a1", "a2", "b1"}));
  order.Say(1, [&] { written.push_back("b2"); });
  order.Finish(1);  // and deck 2, finished already, follows
  EXPECT_EQ(written, (std::vector<std::string>{"a1", "a2", "b1", "b2", "c1"}));
  EXPECT_EQ(fronts, (std::vector<std::size_t>{1, 2}));
}

TEST(InOrder, AQuestionWaitsForItsTurnAndStopEndsEveryWait) {
  InOrder order(2, 1);
  std::vector<std::string> written;
  std::mutex mutex;
  std::thread second([&] {
    // The window of one lets deck 1 start only once deck 0 has finished.
    ASSERT_TRUE(order.WaitToStart(1));
    ASSERT_TRUE(order.WaitForTurn(1));
    std::lock_guard<std::mutex> lock(mutex);
    written.push_back("question of 1");
  });
  {
    std::lock_guard<std::mutex> lock(mutex);
    written.push_back("output of 0");
  }
  // Must come after the push above, because it is what lets deck 1 start; sooner, the question
  // could be written first.
  order.Finish(0);
  second.join();
  EXPECT_EQ(written, (std::vector<std::string>{"output of 0", "question of 1"}));

  InOrder stopped(3, 1);
  std::thread waiting([&] { EXPECT_FALSE(stopped.WaitForTurn(2)); });
  // The wait must end with false whether Stop comes before or after the thread has begun to wait.
  // A wait begun after Stop fails too.
  stopped.Stop();
  waiting.join();
  EXPECT_FALSE(stopped.WaitToStart(2));
}

TEST(InOrder, ManyThreadsStillWriteInOrder) {
  constexpr std::size_t kDecks = 200;
  InOrder order(kDecks, 8);
  // Has no lock of its own, so the test relies on InOrder running the writers one at a time.
  std::vector<std::size_t> written;
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      // The atomic counter hands each deck to one thread; a thread leaves at its first number from
      // 200 up.
      for (std::size_t deck; (deck = next++) < kDecks;) {
        ASSERT_TRUE(order.WaitToStart(deck));
        order.Say(deck, [&written, deck] { written.push_back(deck); });
        order.Finish(deck);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  ASSERT_EQ(written.size(), kDecks);
  for (std::size_t i = 0; i < kDecks; ++i) EXPECT_EQ(written[i], i);
}

}  // namespace
