#include "zipreader/archive_layout.h"

#include <algorithm>

#include "zipreader/zip_format.h"

namespace zipreader {

using namespace zip;

namespace {

// Finds the end record among the last `size` bytes of the file. Prefers a
// record whose comment runs exactly to the end of the file; otherwise takes
// the last one, as the common readers do, whether other bytes follow its
// comment or its comment length runs past the end.
bool FindEndRecord(const unsigned char* tail, std::size_t size, std::size_t& at, bool& commentCut) {
  // Where the record at `i` ends with its comment, by its comment length.
  auto recordEnd = [tail](std::size_t i) { return i + kEndSize + Get16(tail + i + 20); };
  at = size;
  for (std::size_t i = size - kEndSize + 1; i-- > 0;) {
    if (Get32(tail + i) != kEndSignature) continue;
    if (recordEnd(i) == size) {
      at = i;
      break;
    }
    if (at == size) at = i;
  }
  if (at == size) return false;
  commentCut = recordEnd(at) > size;
  return true;
}

bool HasSignature(fs::InputFile& file, std::uint64_t offset, std::uint32_t signature) {
  unsigned char bytes[4];
  return ReadExactly(file, offset, bytes, sizeof bytes) && Get32(bytes) == signature;
}

// Reads the ZIP64 end record that the locator before the end record points
// at into `record`. A self-extractor's locator holds the offset from before
// its program was prepended; the record is then looked for right before the
// locator, where writers put it.
LayoutResult ReadZip64End(fs::InputFile& file, std::uint64_t locatorOffset, unsigned char* record,
                          std::uint64_t& recordOffset) {
  if (!ReadExactly(file, locatorOffset, record, kZip64LocatorSize)) return LayoutResult::Unreadable;
  if (locatorOffset < kZip64EndSize) return LayoutResult::Damaged;
  const std::uint64_t adjacent = locatorOffset - kZip64EndSize;
  recordOffset = Get64(record + 8);
  if (recordOffset > adjacent || !HasSignature(file, recordOffset, kZip64EndSignature))
    recordOffset = adjacent;
  if (!ReadExactly(file, recordOffset, record, kZip64EndSize)) return LayoutResult::Unreadable;
  return Get32(record) == kZip64EndSignature ? LayoutResult::Ok : LayoutResult::Damaged;
}

// Places the directory so that it ends where the end records begin, at
// `limit`. When it starts with a central record there but the archive
// records an earlier offset, bytes were put before the archive and every
// recorded offset is short by the difference. Otherwise the directory is
// where the archive says, with a gap after it.
LayoutResult PlaceDirectory(fs::InputFile& file, std::uint64_t limit, DirectoryLayout& layout) {
  if (layout.size > limit || layout.offset > limit - layout.size) return LayoutResult::Damaged;
  const std::uint64_t start = limit - layout.size;
  if (start > layout.offset && HasSignature(file, start, kCentralSignature)) {
    layout.shift = start - layout.offset;
    layout.offset = start;
  }
  layout.gap = start - layout.offset;
  return LayoutResult::Ok;
}

}  // namespace

LayoutResult FindLayout(fs::InputFile& file, unsigned char* buffer, DirectoryLayout& layout) {
  const std::uint64_t fileSize = file.Size();
  if (fileSize < kEndSize) return LayoutResult::NotZip;
  const std::size_t tail =
      static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, kMaxEndSearch));
  const std::uint64_t tailStart = fileSize - tail;
  if (!ReadExactly(file, tailStart, buffer, tail)) return LayoutResult::Unreadable;
  std::size_t found = 0;
  if (!FindEndRecord(buffer, tail, found, layout.commentCut)) return LayoutResult::NotZip;

  const unsigned char* end = buffer + found;
  const std::uint64_t endOffset = tailStart + found;
  std::uint32_t disk = Get16(end + 4);
  std::uint32_t directoryDisk = Get16(end + 6);
  layout.recordedEntries = Get16(end + 10);
  layout.size = Get32(end + 12);
  layout.offset = Get32(end + 16);
  std::uint64_t limit = endOffset;  // the directory must end before this

  if (endOffset >= kZip64LocatorSize &&
      HasSignature(file, endOffset - kZip64LocatorSize, kZip64LocatorSignature)) {
    unsigned char record[kZip64EndSize];
    const LayoutResult result = ReadZip64End(file, endOffset - kZip64LocatorSize, record, limit);
    if (result != LayoutResult::Ok) return result;
    disk = Get32(record + 16);
    directoryDisk = Get32(record + 20);
    layout.recordedEntries = Get64(record + 32);
    layout.size = Get64(record + 40);
    layout.offset = Get64(record + 48);
  }
  if (disk != 0 || directoryDisk != 0) return LayoutResult::Damaged;  // split archives
  return PlaceDirectory(file, limit, layout);
}

}  // namespace zipreader
