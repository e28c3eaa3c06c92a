// The chunk writer on a thread of its own, started with the first entry and
// kept for the archive's later large entries. A few buffers go round: the
// caller fills the next free one while the worker sums and writes the oldest.

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "zipreader/chunk_writer.h"

namespace zipreader {
namespace {

// Enough that inflating and writing rarely wait for each other.
constexpr std::size_t kBuffers = 4;

}  // namespace

struct ChunkWriter::State {
  std::mutex mutex;
  std::condition_variable workerWakes, callerWakes;
  std::unique_ptr<unsigned char[]> buffers[kBuffers];
  std::size_t counts[kBuffers] = {};
  std::size_t oldest = 0;   // the next buffer to write
  std::size_t pending = 0;  // buffers handed over and not yet written
  fs::OutputFile* file = nullptr;
  uLong crc = 0;
  bool failed = false;
  std::string error;
  bool quit = false;
  std::thread thread;

  void Run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      workerWakes.wait(lock, [&] { return pending > 0 || quit; });
      if (pending == 0) return;
      const unsigned char* data = buffers[oldest].get();
      const std::size_t count = counts[oldest];
      const bool skip = failed;
      lock.unlock();
      // Only this thread touches the sum and the file while buffers are in hand.
      bool ok = true;
      std::string why;
      if (!skip) {
        crc = crc32(crc, data, static_cast<uInt>(count));
        ok = file->Write(data, count);
        if (!ok) why = fs::LastErrorText();
      }
      lock.lock();
      if (!ok) {
        failed = true;
        error = std::move(why);
      }
      oldest = (oldest + 1) % kBuffers;
      --pending;
      callerWakes.notify_one();
    }
  }
};

ChunkWriter::ChunkWriter() : state_(new State) {}

ChunkWriter::~ChunkWriter() {
  State& s = *state_;
  if (!s.thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.quit = true;
  }
  s.workerWakes.notify_one();
  s.thread.join();
}

void ChunkWriter::Begin(fs::OutputFile& file) {
  State& s = *state_;
  if (!s.buffers[0])
    for (auto& buffer : s.buffers) buffer.reset(new unsigned char[kBufferSize]);
  s.file = &file;
  s.crc = crc32(0, nullptr, 0);
  s.failed = false;
  s.error.clear();
  if (!s.thread.joinable()) {
    try {
      s.thread = std::thread([&s] { s.Run(); });
    } catch (const std::system_error&) {
      // No thread to be had: Hand writes each buffer itself.
    }
  }
}

unsigned char* ChunkWriter::NextBuffer() {
  State& s = *state_;
  std::unique_lock<std::mutex> lock(s.mutex);
  s.callerWakes.wait(lock, [&] { return s.pending < kBuffers; });
  return s.buffers[(s.oldest + s.pending) % kBuffers].get();
}

bool ChunkWriter::Hand(std::size_t count) {
  State& s = *state_;
  std::unique_lock<std::mutex> lock(s.mutex);
  if (s.failed) return false;
  const std::size_t slot = (s.oldest + s.pending) % kBuffers;
  if (!s.thread.joinable()) {
    s.crc = crc32(s.crc, s.buffers[slot].get(), static_cast<uInt>(count));
    if (!s.file->Write(s.buffers[slot].get(), count)) {
      s.error = fs::LastErrorText();
      s.failed = true;
    }
    return !s.failed;
  }
  s.counts[slot] = count;
  ++s.pending;
  s.workerWakes.notify_one();
  return true;
}

bool ChunkWriter::End(uLong& crc, std::string& error) {
  State& s = *state_;
  std::unique_lock<std::mutex> lock(s.mutex);
  s.callerWakes.wait(lock, [&] { return s.pending == 0; });
  crc = s.crc;
  error = std::move(s.error);
  s.file = nullptr;
  return !s.failed;
}

}  // namespace zipreader
