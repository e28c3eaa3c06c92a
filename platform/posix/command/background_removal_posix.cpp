#include "platform/posix/command/background_removal_posix.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <utility>

#include "concurrency/queued_worker.h"
#include "platform/posix/folder_tree_posix.h"

namespace platform::posix {
namespace {

// Below this many files one thread removes them all: handing a share to the
// second costs more than it saves.
constexpr std::size_t kFilesForTwoThreads = 256;

// A deck unpacks into a few folders of hundreds or thousands of parts each.
// Removals in one folder wait for each other in the kernel, removals in two
// folders need not: the folders are shared out in two, the biggest first,
// so that both cores remove files at once.
using Share = std::vector<const ListedFolder*>;
std::pair<Share, Share> SharedOut(const std::vector<ListedFolder>& tree) {
  Share order;
  std::size_t files = 0;
  for (const ListedFolder& f : tree) {
    order.push_back(&f);
    files += f.files.size();
  }
  std::sort(order.begin(), order.end(), [](const ListedFolder* a, const ListedFolder* b) {
    return a->files.size() > b->files.size();
  });
  std::pair<Share, Share> shares;
  std::size_t firstCount = 0, secondCount = 0;
  for (const ListedFolder* f : order) {
    const bool toFirst = files < kFilesForTwoThreads || firstCount <= secondCount;
    (toFirst ? shares.first : shares.second).push_back(f);
    (toFirst ? firstCount : secondCount) += f->files.size();
  }
  return shares;
}

}  // namespace

struct BackgroundRemoval::State {
  struct Job {
    std::string asked, aside;
  };
  unsigned moved = 0;
  // The removal worker's alone while folders are in hand.
  std::vector<std::string> failed;
  // The second share's outcome, read once the helper is done with it.
  std::atomic<bool> shareRemoved = true;
  concurrency::QueuedWorker<Share> helper{
      [this](Share& share) { shareRemoved = RemoveFiles(share); }};
  concurrency::QueuedWorker<Job> removal{[this](Job& job) {
    if (!RemoveTree(job.aside)) failed.push_back(std::move(job.asked));
  }};

  // Runs on the removal worker; hands the helper a share of the files.
  bool RemoveTree(const std::string& path) {
    std::vector<ListedFolder> tree;
    if (!ListTree(path, tree)) return false;
    auto [mine, theirs] = SharedOut(tree);
    if (!theirs.empty()) helper.Hand(std::move(theirs));
    bool ok = RemoveFiles(mine);
    helper.WaitUntilDone();
    ok = shareRemoved.exchange(true) && ok;
    return RemoveFolders(tree) && ok;
  }
};

BackgroundRemoval::BackgroundRemoval() : state_(new State) {}
BackgroundRemoval::~BackgroundRemoval() = default;

bool BackgroundRemoval::Remove(const std::string& folder) {
  State& s = *state_;
  // Beside the folder, so that moving it is a rename within its parent.
  const std::string aside = folder + ".removing" + std::to_string(s.moved++);
  if (std::rename(folder.c_str(), aside.c_str()) != 0) return false;
  s.removal.Hand({folder, aside});
  return true;
}

std::vector<std::string> BackgroundRemoval::Finish() {
  state_->removal.WaitUntilDone();
  return std::exchange(state_->failed, {});
}

}  // namespace platform::posix
