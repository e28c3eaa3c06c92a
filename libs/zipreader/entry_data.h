// Copies one entry's data out of the archive, inflating it when needed, and
// checks its size and CRC on the way. Memory is the archive's read window,
// one output buffer and one inflate stream, reused from entry to entry.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "zipreader/central_directory.h"
#include "zipreader/chunk_writer.h"
#include "zipreader/entry_ranges.h"
#include "zipreader/file_system.h"
#include "zipreader/read_window.h"
#include "zipreader/whole_inflater.h"
#include "zipreader/zip_reader.h"

namespace zipreader {

struct Failure {
  Problem problem;
  std::string detail;
};

class DataCopier {
 public:
  // Big enough that a media file moves in few system calls.
  static constexpr std::size_t kBufferSize = ChunkWriter::kBufferSize;
  static_assert(kBufferSize == KeptBuffer::kSize);
  // Inflated entries of this size and more are written by the chunk writer.
  static constexpr std::uint64_t kChunkedSize = 4 * kBufferSize;

  explicit DataCopier(ReadWindow& archive);
  ~DataCopier();
  DataCopier(const DataCopier&) = delete;
  DataCopier& operator=(const DataCopier&) = delete;

  // Copies the entry's data into `file`, or only checks it when `file` is
  // null. On false, `failure` says why; the file then holds partial data.
  bool Copy(const CentralRecord& record, const EntryRange& range, fs::OutputFile* file,
            Failure& failure);
  // The same into `memory`, which then holds what a file would hold.
  bool CopyToMemory(const CentralRecord& record, const EntryRange& range, std::string& memory,
                    Failure& failure);
  // Answers whether what was read of an entry so far is enough.
  using Enough = std::function<bool(std::string_view soFar)>;
  // Larger deflated entries are read piece by piece: this much first, then
  // twice as much each time. Below it an entry is read whole, as the faster
  // inflater reads it at once.
  static constexpr std::size_t kFirstLook = 16 * 1024;
  // CopyToMemory that, for a deflated entry larger than kFirstLook, hands
  // what `memory` holds to `enough` after each piece and stops as soon as it
  // answers true. What is read then is the entry's beginning, unchecked: its
  // size and CRC are known only at its end. A failure before the stop is a
  // failure as in CopyToMemory.
  bool CopyToMemoryUntil(const CentralRecord& record, const EntryRange& range, std::string& memory,
                         const Enough& enough, Failure& failure);
  // Lets CopyToMemory inflate an entry in one call of `inflater` (null:
  // none), a faster one than zlib (the reader of single parts; the archiver
  // libraries keep zlib), which then checks the CRCs of what is read piece
  // by piece too.
  // Whatever it cannot inflate whole and sound goes the usual way, which
  // says why.
  void InflateWholeWith(std::unique_ptr<WholeInflater> inflater);

 private:
  bool CopyChecked(const CentralRecord& record, const EntryRange& range, Failure& failure);
  bool CopyStored(const CentralRecord& record, const EntryRange& range, Failure& failure);
  bool CopyDeflated(const CentralRecord& record, const EntryRange& range, Failure& failure);
  bool StartInflating(Failure& failure);
  bool InflateWhole(const CentralRecord& record, const EntryRange& range, std::string& memory);
  const unsigned char* ReadInput(std::uint64_t position, std::uint64_t left, std::size_t& got,
                                 Failure& failure);
  unsigned char* OutputBuffer();
  bool Emit(const unsigned char* data, std::size_t count, Failure& failure);

  ReadWindow& archive_;
  KeptBuffer out_;
  z_stream stream_{};
  bool inflateReady_ = false;
  std::unique_ptr<WholeInflater> whole_;  // the faster inflater, if any
  // The entry being copied: where its bytes go, and their CRC so far.
  fs::OutputFile* file_ = nullptr;
  std::string* memory_ = nullptr;
  bool chunked_ = false;  // the bytes go through chunks_
  // CopyToMemoryUntil's question, and how much is read before it is asked
  // next; whether it stopped the copy.
  const Enough* enough_ = nullptr;
  std::size_t nextLook_ = 0;
  bool stopped_ = false;
  uLong crc_ = 0;
  ChunkWriter chunks_;
};

}  // namespace zipreader
