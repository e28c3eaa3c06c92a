#include "zipreader/entry_data.h"

#include <algorithm>
#include <new>

#include "memory/large_pages.h"
#include "zipreader/zip_format.h"

namespace zipreader {

namespace {

// Deflate makes at most about 1032 bytes of one; a declared size beyond
// that is a lie that must not reserve memory.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
// No single reservation beyond this: larger entries grow as they inflate.
constexpr std::uint64_t kMaxReservation = std::uint64_t{1} << 30;

std::uint64_t ReservableSize(const CentralRecord& record) {
  const std::uint64_t believable = record.compressedSize < kMaxReservation
                                       ? record.compressedSize * kMaxDeflateRatio + 1
                                       : kMaxReservation;
  return std::min({record.size, believable, kMaxReservation});
}

}  // namespace

DataCopier::DataCopier(ReadWindow& archive) : archive_(archive) {}

DataCopier::~DataCopier() {
  if (inflateReady_) inflateEnd(&stream_);
}

void DataCopier::InflateWholeWith(std::unique_ptr<WholeInflater> inflater) {
  whole_ = std::move(inflater);
}

bool DataCopier::InflateWhole(const CentralRecord& record, const EntryRange& range,
                              std::string& memory) {
  if (!whole_ || record.method != zip::kMethodDeflate || record.size != ReservableSize(record) ||
      record.compressedSize > kMaxReservation)
    return false;
  const auto inputSize = static_cast<std::size_t>(record.compressedSize);
  const unsigned char* input = nullptr;
  // A large entry (a notes part of tens of megabytes) is read in one piece
  // beside the window: one call inflates it at twice zlib's speed.
  std::unique_ptr<unsigned char[]> whole;
  if (inputSize <= ReadWindow::kSize) {
    std::size_t got = 0;
    input = archive_.View(range.dataStart, inputSize, got);
    if (input == nullptr || got != inputSize) return false;
  } else {
    whole.reset(new (std::nothrow) unsigned char[inputSize]);
    if (!whole || archive_.file().ReadAt(range.dataStart, whole.get(), inputSize) !=
                      static_cast<std::int64_t>(inputSize))
      return false;
    input = whole.get();
  }
  const auto size = static_cast<std::size_t>(record.size);
  memory.clear();
  memory.reserve(size);
  ::memory::AdviseLargeBuffer(memory.data(), memory.capacity());
  memory.resize(size);
  if (!whole_->Inflate(input, inputSize, memory, record.crc)) {
    memory.clear();
    return false;
  }
  return true;
}

bool DataCopier::Copy(const CentralRecord& record, const EntryRange& range, fs::OutputFile* file,
                      Failure& failure) {
  file_ = file;
  memory_ = nullptr;
  return CopyChecked(record, range, failure);
}

bool DataCopier::CopyToMemory(const CentralRecord& record, const EntryRange& range,
                              std::string& memory, Failure& failure) {
  file_ = nullptr;
  if (InflateWhole(record, range, memory)) return true;
  memory_ = &memory;
  memory.clear();
  memory.reserve(static_cast<std::size_t>(ReservableSize(record)));
  // A notes part of tens of megabytes: large pages spare it thousands of
  // page faults as it fills.
  ::memory::AdviseLargeBuffer(memory.data(), memory.capacity());
  const bool ok = CopyChecked(record, range, failure);
  memory_ = nullptr;
  return ok;
}

bool DataCopier::CopyToMemoryUntil(const CentralRecord& record, const EntryRange& range,
                                   std::string& memory, const Enough& enough, Failure& failure) {
  if (record.method != zip::kMethodDeflate || record.size <= kFirstLook)
    return CopyToMemory(record, range, memory, failure);
  file_ = nullptr;
  memory_ = &memory;
  memory.clear();
  enough_ = &enough;
  nextLook_ = kFirstLook;
  stopped_ = false;
  const bool ok = CopyChecked(record, range, failure);
  enough_ = nullptr;
  memory_ = nullptr;
  return ok;
}

bool DataCopier::CopyChecked(const CentralRecord& record, const EntryRange& range,
                             Failure& failure) {
  crc_ = crc32(0, nullptr, 0);
  chunked_ = file_ != nullptr && record.method != zip::kMethodStored && record.size >= kChunkedSize;
  if (chunked_) chunks_.Begin(*file_);
  const bool ok = record.method == zip::kMethodStored ? CopyStored(record, range, failure)
                                                      : CopyDeflated(record, range, failure);
  if (chunked_) {
    // A write that failed came before whatever stopped the copy after it.
    chunked_ = false;
    std::string error;
    if (!chunks_.End(crc_, error)) {
      failure = {Problem::WriteFailed, error};
      return false;
    }
  }
  if (!ok) return false;
  if (stopped_) {
    stopped_ = false;
    return true;
  }
  if (crc_ != record.crc) {
    failure = {Problem::CrcMismatch, {}};
    return false;
  }
  return true;
}

// The next piece of the entry's stored data, at most `left` bytes; null
// when there is none.
const unsigned char* DataCopier::ReadInput(std::uint64_t position, std::uint64_t left,
                                           std::size_t& got, Failure& failure) {
  const std::size_t want =
      static_cast<std::size_t>(std::min<std::uint64_t>(ReadWindow::kSize, left));
  const unsigned char* data = archive_.View(position, want, got);
  if (data == nullptr || got == 0) {
    failure = {Problem::DamagedEntry, data == nullptr ? fs::LastErrorText() : "archive ends early"};
    return nullptr;
  }
  return data;
}

// Where the next inflated bytes go before Emit takes them.
unsigned char* DataCopier::OutputBuffer() { return chunked_ ? chunks_.NextBuffer() : out_.get(); }

// Adds uncompressed bytes to the CRC and to the file.
bool DataCopier::Emit(const unsigned char* data, std::size_t count, Failure& failure) {
  if (chunked_) {
    // The system's error text comes with the end of the entry.
    if (chunks_.Hand(count)) return true;
    failure = {Problem::WriteFailed, {}};
    return false;
  }
  crc_ = whole_ ? whole_->Crc32(static_cast<std::uint32_t>(crc_), data, count)
                : crc32(crc_, data, static_cast<uInt>(count));
  if (memory_ != nullptr) memory_->append(reinterpret_cast<const char*>(data), count);
  if (file_ != nullptr && !file_->Write(data, count)) {
    failure = {Problem::WriteFailed, fs::LastErrorText()};
    return false;
  }
  return true;
}

bool DataCopier::CopyStored(const CentralRecord& record, const EntryRange& range,
                            Failure& failure) {
  if (record.compressedSize != record.size) {
    failure = {Problem::SizeMismatch, "stored size differs from declared size"};
    return false;
  }
  std::uint64_t position = range.dataStart;
  std::uint64_t left = record.size;
  while (left > 0) {
    std::size_t got = 0;
    const unsigned char* data = ReadInput(position, left, got, failure);
    if (data == nullptr || !Emit(data, got, failure)) return false;
    position += got;
    left -= got;
  }
  return true;
}

bool DataCopier::StartInflating(Failure& failure) {
  if (inflateReady_) {
    inflateReset(&stream_);
    return true;
  }
  if (inflateInit2(&stream_, -MAX_WBITS) != Z_OK) {
    failure = {Problem::BadCompressedData, "out of memory"};
    return false;
  }
  inflateReady_ = true;
  return true;
}

bool DataCopier::CopyDeflated(const CentralRecord& record, const EntryRange& range,
                              Failure& failure) {
  if (!StartInflating(failure)) return false;
  std::uint64_t position = range.dataStart;
  std::uint64_t inputLeft = record.compressedSize;
  std::uint64_t produced = 0;
  stream_.avail_in = 0;
  for (;;) {
    if (stream_.avail_in == 0 && inputLeft > 0) {
      std::size_t got = 0;
      const unsigned char* data = ReadInput(position, inputLeft, got, failure);
      if (data == nullptr) return false;
      // zlib takes its input as non-const but only reads it.
      stream_.next_in = const_cast<unsigned char*>(data);
      stream_.avail_in = static_cast<uInt>(got);
      position += got;
      inputLeft -= got;
    }
    // Room for one byte past the declared size at most: enough to notice an
    // entry that claims less than it holds, without inflating it further.
    const std::uint64_t left = record.size - produced;
    unsigned char* const buffer = OutputBuffer();
    stream_.next_out = buffer;
    stream_.avail_out = left >= kBufferSize ? kBufferSize : static_cast<uInt>(left + 1);
    // Read piece by piece, no further than the next look.
    if (enough_ != nullptr)
      stream_.avail_out =
          std::min<uInt>(stream_.avail_out, static_cast<uInt>(nextLook_ - produced));
    const int rc = inflate(&stream_, Z_NO_FLUSH);
    const std::size_t got = static_cast<std::size_t>(stream_.next_out - buffer);
    if (got > left) {
      failure = {Problem::SizeMismatch, "data is larger than its declared size"};
      return false;
    }
    if (got > 0 && !Emit(buffer, got, failure)) return false;
    produced += got;
    if (rc == Z_STREAM_END) break;
    if (enough_ != nullptr && produced >= nextLook_) {
      if ((*enough_)(*memory_)) {
        stopped_ = true;
        return true;
      }
      nextLook_ *= 2;
    }
    if (rc == Z_BUF_ERROR && stream_.avail_in == 0 && inputLeft == 0) {
      failure = {Problem::BadCompressedData, "compressed data ends early"};
      return false;
    }
    if (rc != Z_OK && rc != Z_BUF_ERROR) {
      failure = {Problem::BadCompressedData, stream_.msg != nullptr ? stream_.msg : ""};
      return false;
    }
  }
  if (produced != record.size) {
    failure = {Problem::SizeMismatch, "data is smaller than its declared size"};
    return false;
  }
  return true;
}

}  // namespace zipreader
