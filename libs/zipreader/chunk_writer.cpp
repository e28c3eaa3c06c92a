#include "zipreader/chunk_writer.h"

#include <atomic>
#include <utility>

#include "concurrency/queued_worker.h"

namespace zipreader {
namespace {

// Enough that inflating and writing rarely wait for each other.
constexpr std::size_t kBuffers = 4;

struct Chunk {
  const unsigned char* data;
  std::size_t count;
};

}  // namespace

// A few buffers go round: the caller fills the next free one while the
// worker sums and writes the oldest, one at a time, so that each comes back
// as soon as it is written.
struct ChunkWriter::State {
  std::unique_ptr<unsigned char[]> buffers[kBuffers];
  std::size_t next = 0;  // counts the buffers handed over
  // The file, the sum and the error are the worker's while buffers are in hand.
  fs::OutputFile* file = nullptr;
  uLong crc = 0;
  std::string error;
  std::atomic<bool> failed = false;
  concurrency::QueuedWorker<Chunk> worker{[this](Chunk& chunk) { Write(chunk); },
                                          {.takeAtOnce = 1}};

  void Write(const Chunk& chunk) {
    if (failed) return;
    crc = crc32(crc, chunk.data, static_cast<uInt>(chunk.count));
    if (!file->Write(chunk.data, chunk.count)) {
      error = fs::LastErrorText();
      failed = true;
    }
  }
};

ChunkWriter::ChunkWriter() : state_(new State) {}
ChunkWriter::~ChunkWriter() = default;

void ChunkWriter::Begin(fs::OutputFile& file) {
  State& s = *state_;
  if (!s.buffers[0])
    for (auto& buffer : s.buffers) buffer.reset(new unsigned char[kBufferSize]);
  s.file = &file;
  s.crc = crc32(0, nullptr, 0);
  s.failed = false;
  s.error.clear();
}

unsigned char* ChunkWriter::NextBuffer() {
  // The next buffer round is free once fewer than all are in hand.
  state_->worker.WaitForRoom(kBuffers - 1);
  return state_->buffers[state_->next % kBuffers].get();
}

bool ChunkWriter::Hand(std::size_t count) {
  State& s = *state_;
  if (s.failed) return false;
  s.worker.Hand({s.buffers[s.next++ % kBuffers].get(), count});
  return !s.failed;
}

bool ChunkWriter::End(uLong& crc, std::string& error) {
  State& s = *state_;
  s.worker.WaitUntilDone();
  crc = s.crc;
  error = std::move(s.error);
  s.file = nullptr;
  return !s.failed;
}

}  // namespace zipreader
