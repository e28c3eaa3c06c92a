// The writer on a thread of its own, started with the first file.

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "zipreader/file_writer.h"

namespace zipreader {

struct FileWriter::State {
  std::mutex mutex;
  std::condition_variable changed;
  bool haveJob = false;  // a file handed over and not yet written
  bool haveOutcome = false;
  bool quit = false;
  std::string folder, path, data;
  Outcome outcome;
  std::thread thread;

  void Run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return haveJob || quit; });
      if (!haveJob) return;
      lock.unlock();
      Outcome result;
      try {
        result = WriteNow(folder, path, data);
      } catch (const std::exception&) {
        result = {false, "out of memory"};
      }
      lock.lock();
      data.clear();
      outcome = std::move(result);
      haveJob = false;
      haveOutcome = true;
      changed.notify_all();
    }
  }
};

FileWriter::FileWriter() : state_(new State) {}

FileWriter::~FileWriter() {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->quit = true;
  }
  state_->changed.notify_all();
  if (state_->thread.joinable()) state_->thread.join();
}

void FileWriter::Start(std::string folder, std::string path, std::string data) {
  State& s = *state_;
  if (!s.thread.joinable()) {
    try {
      s.thread = std::thread([&s] { s.Run(); });
    } catch (const std::system_error&) {
      // No thread to be had: the file is written here and now.
      s.outcome = WriteNow(folder, path, data);
      s.haveOutcome = true;
      return;
    }
  }
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.folder = std::move(folder);
    s.path = std::move(path);
    s.data = std::move(data);
    s.haveJob = true;
  }
  s.changed.notify_all();
}

std::optional<FileWriter::Outcome> FileWriter::Finish() {
  State& s = *state_;
  std::unique_lock<std::mutex> lock(s.mutex);
  s.changed.wait(lock, [&] { return !s.haveJob; });
  if (!s.haveOutcome) return std::nullopt;
  s.haveOutcome = false;
  return std::move(s.outcome);
}

}  // namespace zipreader
