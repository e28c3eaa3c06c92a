#include "zipreader/central_directory.h"

#include <algorithm>

#include "zipreader/zip_format.h"

namespace zipreader {

using namespace zip;

namespace {

// Big enough for most directories in one read; records cross its end freely.
constexpr std::size_t kDirectoryBufferSize = 64 * 1024;
// ZIP64 extra field: 64-bit values for exactly those fields that hold the
// all-ones marker, in this order. The disk number that may follow is not
// needed: in a single-disk archive every entry is in this file, whatever
// its record says, as the common readers take it.
void TakeZip64Values(CentralRecord& record) {
  const auto* p = reinterpret_cast<const unsigned char*>(record.extra.data());
  std::size_t left = record.extra.size();
  while (left >= 4) {
    const std::uint16_t id = Get16(p);
    const std::size_t length = std::min<std::size_t>(Get16(p + 2), left - 4);
    const unsigned char* field = p + 4;
    if (id == kZip64ExtraId) {
      std::size_t at = 0;
      auto take64 = [&](std::uint64_t& value) {
        if (value != kZip64Marker || at + 8 > length) return;
        value = Get64(field + at);
        at += 8;
      };
      take64(record.size);
      take64(record.compressedSize);
      take64(record.localOffset);
      return;
    }
    p += 4 + length;
    left -= 4 + length;
  }
}

}  // namespace

DirectoryReader::DirectoryReader(fs::InputFile& file, const DirectoryLayout& layout)
    : file_(file), buffer_(new unsigned char[kDirectoryBufferSize]), layout_(layout) {
  Rewind();
}

void DirectoryReader::Rewind() {
  position_ = layout_.offset;
  have_ = at_ = 0;
}

bool DirectoryReader::Read(void* out, std::size_t count) {
  auto* dest = static_cast<unsigned char*>(out);
  while (count > 0) {
    if (at_ == have_ && !Fill()) return false;
    std::size_t n = std::min(count, have_ - at_);
    std::copy(buffer_.get() + at_, buffer_.get() + at_ + n, dest);
    at_ += n;
    dest += n;
    count -= n;
  }
  return true;
}

bool DirectoryReader::Skip(std::size_t count) {
  while (count > 0) {
    if (at_ == have_ && !Fill()) return false;
    std::size_t n = std::min(count, have_ - at_);
    at_ += n;
    count -= n;
  }
  return true;
}

bool DirectoryReader::Fill() {
  const std::uint64_t end = layout_.offset + layout_.size;
  if (position_ >= end) return false;
  std::size_t want =
      static_cast<std::size_t>(std::min<std::uint64_t>(kDirectoryBufferSize, end - position_));
  if (!ReadExactly(file_, position_, buffer_.get(), want)) return false;
  position_ += want;
  have_ = want;
  at_ = 0;
  return true;
}

bool ReadCentralRecord(DirectoryReader& reader, CentralRecord& record) {
  unsigned char h[kCentralHeaderSize];
  if (!reader.Read(h, sizeof h) || Get32(h) != kCentralSignature) return false;
  record.flags = Get16(h + 8);
  record.method = Get16(h + 10);
  record.crc = Get32(h + 16);
  record.compressedSize = Get32(h + 20);
  record.size = Get32(h + 24);
  const std::size_t nameLength = Get16(h + 28);
  const std::size_t extraLength = Get16(h + 30);
  const std::size_t commentLength = Get16(h + 32);
  record.externalAttributes = Get32(h + 38);
  record.localOffset = Get32(h + 42);
  record.name.resize(nameLength);
  record.extra.resize(extraLength);
  if (!reader.Read(record.name.data(), nameLength) ||
      !reader.Read(record.extra.data(), extraLength) || !reader.Skip(commentLength))
    return false;
  TakeZip64Values(record);
  return true;
}

}  // namespace zipreader
