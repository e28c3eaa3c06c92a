#include "zipreader/file_writer.h"

#include <exception>
#include <utility>

#include "concurrency/queued_worker.h"
#include "zipreader/file_system.h"

namespace zipreader {
namespace {

struct Job {
  std::string folder, path, data, name;
};

// A sleeping worker is woken for this many files at once, or for half the
// bytes that may wait.
constexpr concurrency::WorkerPace kPace = {.wakeJobs = 16,
                                           .wakeWeight = FileWriter::kMaxQueuedBytes / 2};

// How many bytes may be in hand before a file of `size` bytes is handed
// over: room for it, or half the bound once written (a file larger than the
// bound waits for that alone).
std::size_t RoomFor(std::size_t size) {
  constexpr std::size_t kMax = FileWriter::kMaxQueuedBytes;
  return size <= kMax / 2 ? kMax - size : kMax / 2;
}

}  // namespace

struct FileWriter::State {
  // Touched by the worker alone while files are in hand.
  Done done;
  concurrency::QueuedWorker<Job> worker{[this](Job& job) { Write(job); }, kPace};

  void Write(Job& job) {
    std::string error;
    bool ok = false;
    try {
      ok = WriteNow(job.folder, job.path, job.data, error);
    } catch (const std::exception&) {
      error = "out of memory";
    }
    if (ok)
      ++done.written;
    else
      done.failed.emplace_back(std::move(job.name), std::move(error));
  }
};

FileWriter::FileWriter() : state_(new State) {}
FileWriter::~FileWriter() = default;

void FileWriter::Start(std::string folder, std::string path, std::string data, std::string name) {
  const std::size_t size = data.size();
  state_->worker.WaitForRoom(RoomFor(size));
  state_->worker.Hand({std::move(folder), std::move(path), std::move(data), std::move(name)}, size);
}

FileWriter::Done FileWriter::Finish() {
  state_->worker.WaitUntilDone();
  return std::exchange(state_->done, Done{});
}

bool FileWriter::WriteNow(const std::string& folder, const std::string& path,
                          const std::string& data, std::string& error) {
  fs::OutputFile file;
  if (!file.CreateFor(folder, path) || !file.Write(data.data(), data.size()) ||
      !file.Commit(path)) {
    error = fs::LastErrorText();
    return false;
  }
  return true;
}

}  // namespace zipreader
