#include "zipreader/archive_layout.h"

#include <algorithm>

#include "zipreader/zip_format.h"

namespace zipreader {

using namespace zip;

// Searches the last 64 KiB + 22 bytes of the file for the end record.
LayoutResult FindLayout(fs::InputFile& file, unsigned char* buffer, DirectoryLayout& layout) {
  const std::uint64_t fileSize = file.Size();
  if (fileSize < kEndSize) return LayoutResult::NotZip;
  const std::size_t tail =
      static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, kMaxEndSearch));
  const std::uint64_t tailStart = fileSize - tail;
  if (!ReadExactly(file, tailStart, buffer, tail)) return LayoutResult::Unreadable;

  // Prefer a record whose comment runs exactly to the end of the file; accept
  // trailing bytes after it only when no such record exists.
  std::size_t found = tail;
  for (std::size_t i = tail - kEndSize + 1; i-- > 0;) {
    if (Get32(buffer + i) != kEndSignature) continue;
    std::size_t end = i + kEndSize + Get16(buffer + i + 20);
    if (end == tail) {
      found = i;
      break;
    }
    if (end < tail && found == tail) found = i;
  }
  if (found == tail) return LayoutResult::NotZip;

  const unsigned char* end = buffer + found;
  const std::uint64_t endOffset = tailStart + found;
  std::uint32_t disk = Get16(end + 4);
  std::uint32_t directoryDisk = Get16(end + 6);
  layout.entries = Get16(end + 10);
  layout.size = Get32(end + 12);
  layout.offset = Get32(end + 16);
  std::uint64_t limit = endOffset;  // the directory must end before this

  unsigned char record[kZip64EndSize];
  if (endOffset >= kZip64LocatorSize &&
      ReadExactly(file, endOffset - kZip64LocatorSize, record, kZip64LocatorSize) &&
      Get32(record) == kZip64LocatorSignature) {
    const std::uint64_t recordOffset = Get64(record + 8);
    if (endOffset - kZip64LocatorSize < kZip64EndSize ||
        recordOffset > endOffset - kZip64LocatorSize - kZip64EndSize)
      return LayoutResult::Damaged;
    if (!ReadExactly(file, recordOffset, record, kZip64EndSize)) return LayoutResult::Unreadable;
    if (Get32(record) != kZip64EndSignature) return LayoutResult::Damaged;
    disk = Get32(record + 16);
    directoryDisk = Get32(record + 20);
    layout.entries = Get64(record + 32);
    layout.size = Get64(record + 40);
    layout.offset = Get64(record + 48);
    limit = recordOffset;
  }
  if (disk != 0 || directoryDisk != 0) return LayoutResult::Damaged;  // split archives
  if (layout.offset > limit || layout.size > limit - layout.offset) return LayoutResult::Damaged;
  return LayoutResult::Ok;
}

}  // namespace zipreader
