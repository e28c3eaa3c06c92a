// What the decks of a batch say comes out in argument order, though several
// decks run at once: everything of deck i (messages, questions, notes on
// standard output) comes after everything of the decks before it. Output of
// a deck that is first in line goes out at once; that of a later deck is
// held until every deck before it has finished.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace command {

class InOrder {
 public:
  using Output = std::function<void()>;

  // `count` decks; a deck may start while fewer than `window` decks before
  // it are unfinished, which bounds the output held. `atFront` is called
  // with each deck after the first as it becomes first in line (a progress
  // line).
  InOrder(std::size_t count, std::size_t window, std::function<void(std::size_t)> atFront = {});

  // Waits until `deck` may start; false once stopped.
  bool WaitToStart(std::size_t deck);
  // Writes `output` now when `deck` is first in line, else holds it.
  void Say(std::size_t deck, Output output);
  // Waits until `deck` is first in line, with its held output written (a
  // question must follow what came before it); false once stopped.
  bool WaitForTurn(std::size_t deck);
  // `deck` has ended: its held output goes out as soon as it is first in
  // line, and that of the finished decks after it.
  void Finish(std::size_t deck);
  // Every wait returns false from now on; held output stays unwritten.
  void Stop();

 private:
  void Advance();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t window_;
  std::function<void(std::size_t)> atFront_;
  std::size_t front_ = 0;  // the first deck that has not finished
  std::vector<std::vector<Output>> held_;
  std::vector<bool> finished_;
  bool stopped_ = false;
};

}  // namespace command
