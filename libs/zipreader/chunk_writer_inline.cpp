// The chunk writer for builds without threads: each buffer is summed and
// written when handed over.

#include <utility>

#include "zipreader/chunk_writer.h"

namespace zipreader {

struct ChunkWriter::State {
  std::unique_ptr<unsigned char[]> buffer{new unsigned char[kBufferSize]};
  fs::OutputFile* file = nullptr;
  uLong crc = 0;
  bool failed = false;
  std::string error;
};

ChunkWriter::ChunkWriter() : state_(new State) {}
ChunkWriter::~ChunkWriter() = default;

void ChunkWriter::Begin(fs::OutputFile& file) {
  state_->file = &file;
  state_->crc = crc32(0, nullptr, 0);
  state_->failed = false;
  state_->error.clear();
}

// The same buffer comes back every time without waiting, since Hand has summed and written its
// bytes before it returns.
unsigned char* ChunkWriter::NextBuffer() { return state_->buffer.get(); }

bool ChunkWriter::Hand(std::size_t count) {
  State& s = *state_;
  // After a failed write the entry's later buffers touch neither the sum nor the file, until Begin
  // clears the flag.
  if (s.failed) return false;
  s.crc = crc32(s.crc, s.buffer.get(), static_cast<uInt>(count));
  if (!s.file->Write(s.buffer.get(), count)) {
    s.error = fs::LastErrorText();
    s.failed = true;
  }
  return !s.failed;
}

bool ChunkWriter::End(uLong& crc, std::string& error) {
  State& s = *state_;
  crc = s.crc;
  // The text is moved out, so a second End would not give it again; `failed` stays set until the
  // next Begin.
  error = std::move(s.error);
  s.file = nullptr;
  return !s.failed;
}

}  // namespace zipreader
