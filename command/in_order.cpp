#include "command/in_order.h"

#include <utility>

namespace command {

InOrder::InOrder(std::size_t count, std::size_t window, std::function<void(std::size_t)> atFront)
    : window_(window == 0 ? 1 : window),
      atFront_(std::move(atFront)),
      held_(count),
      finished_(count, false) {}

bool InOrder::WaitToStart(std::size_t deck) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return stopped_ || deck < front_ + window_; });
  return !stopped_;
}

void InOrder::Say(std::size_t deck, Output output) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (stopped_) return;
  if (deck == front_)
    output();
  else
    held_[deck].push_back(std::move(output));
}

bool InOrder::WaitForTurn(std::size_t deck) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return stopped_ || deck == front_; });
  return !stopped_;
}

void InOrder::Finish(std::size_t deck) {
  std::lock_guard<std::mutex> lock(mutex_);
  finished_[deck] = true;
  Advance();
}

void InOrder::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
}

// Moves the front past every finished deck, writing what each held; the
// deck that becomes first in line writes its own held output too, since
// from now on it writes at once.
void InOrder::Advance() {
  bool moved = false;
  while (!stopped_ && front_ < finished_.size() && finished_[front_]) {
    ++front_;
    moved = true;
    if (front_ < held_.size()) {
      if (atFront_) atFront_(front_);
      for (Output& output : held_[front_]) output();
      held_[front_].clear();
    }
  }
  if (moved) changed_.notify_all();
}

}  // namespace command
