// The central directory's records, read front to back through a buffer of
// their own, since entry data is read between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "zipreader/archive_layout.h"
#include "zipreader/file_system.h"

namespace zipreader {

class DirectoryReader {
 public:
  DirectoryReader(fs::InputFile& file, const DirectoryLayout& layout);

  void Rewind();
  // True once every byte of the directory's recorded size has been read.
  bool AtEnd() const { return at_ == have_ && position_ == layout_.offset + layout_.size; }
  bool Read(void* out, std::size_t count);
  bool Skip(std::size_t count);

 private:
  bool Fill();

  fs::InputFile& file_;
  std::unique_ptr<unsigned char[]> buffer_;
  DirectoryLayout layout_;
  std::uint64_t position_ = 0;
  std::size_t have_ = 0;
  std::size_t at_ = 0;
};

struct CentralRecord {
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint32_t crc = 0;
  std::uint32_t externalAttributes = 0;
  std::uint64_t compressedSize = 0;
  std::uint64_t size = 0;
  std::uint64_t localOffset = 0;
  std::string name;
  std::string extra;  // reused between records
};

// Reads the next record, with its ZIP64 values in place of the markers.
bool ReadCentralRecord(DirectoryReader& reader, CentralRecord& record);

}  // namespace zipreader
