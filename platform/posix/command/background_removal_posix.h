// Removes folders on a thread of its own, so that a batch goes on with its
// next deck while the last deck's scratch folder is removed. A folder is
// first moved aside under a name of its own, so that its path is free again
// at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform::posix {

class BackgroundRemoval {
 public:
  BackgroundRemoval();
  ~BackgroundRemoval();  // waits for the folders in hand
  BackgroundRemoval(const BackgroundRemoval&) = delete;
  BackgroundRemoval& operator=(const BackgroundRemoval&) = delete;

  // Takes `folder` away from its path and removes it later; false, with
  // nothing done, when it cannot be moved aside.
  bool Remove(const std::string& folder);
  // Waits for every folder handed over; the paths of those that could not
  // be removed, as they were handed over.
  std::vector<std::string> Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::posix
