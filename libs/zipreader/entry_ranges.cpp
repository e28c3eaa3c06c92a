/*
 * Works out which bytes of the file each entry occupies, then finds entries that claim the same
 * bytes. LocateEntry handles one entry and reports Damaged until its last check has passed.
 * MarkOverlaps needs the whole list and considers only Ok ranges, since the others may lack a
 * valid end.
 */
#include "zipreader/entry_ranges.h"

#include <algorithm>
#include <cstring>

#include "zipreader/zip_format.h"

namespace zipreader {

using namespace zip;

EntryRange LocateEntry(ReadWindow& archive, const CentralRecord& record,
                       const DirectoryLayout& layout) {
  EntryRange range;
  range.status = RangeStatus::Damaged;
  // Recorded offsets count from the archive's start, `shift` bytes into the file.
  if (record.localOffset > layout.offset - layout.shift) return range;
  // With offset 1100 and shift 100, a recorded offset of 1000 still passes, but leaves room 0 and
  // is refused next.
  const std::uint64_t start = record.localOffset + layout.shift;
  const std::uint64_t room = layout.offset - start;
  if (room < kLocalHeaderSize) return range;
  // The name is read with the header, in the same read, to compare it.
  const std::size_t want = static_cast<std::size_t>(
      std::min<std::uint64_t>(room, kLocalHeaderSize + record.name.size()));
  std::size_t got = 0;
  const unsigned char* scratch = archive.View(start, want, got);
  if (scratch == nullptr || got != want || Get32(scratch) != kLocalSignature) return range;
  const std::size_t nameLength = Get16(scratch + 26);
  const std::size_t extraLength = Get16(scratch + 28);
  // The order guards memcmp: it runs only when both lengths agree and the name was read in full.
  range.localNameDiffers =
      nameLength != record.name.size() || kLocalHeaderSize + nameLength > want ||
      std::memcmp(record.name.data(), scratch + kLocalHeaderSize, nameLength) != 0;
  range.start = start;
  range.dataStart = start + kLocalHeaderSize + nameLength + extraLength;
  range.localFlags = Get16(scratch + 6);
  // The first test keeps the subtraction from wrapping, and subtracting instead of adding keeps a
  // huge compressedSize from overflowing.
  if (range.dataStart > layout.offset || record.compressedSize > layout.offset - range.dataStart)
    return range;
  range.end = range.dataStart + record.compressedSize;
  range.status = RangeStatus::Ok;
  return range;
}

void MarkOverlaps(std::vector<EntryRange>& ranges) {
  std::vector<std::uint32_t> order;
  order.reserve(ranges.size());
  for (std::uint32_t i = 0; i < ranges.size(); ++i)
    if (ranges[i].status == RangeStatus::Ok) order.push_back(i);
  std::sort(order.begin(), order.end(),
            [&](std::uint32_t a, std::uint32_t b) { return ranges[a].start < ranges[b].start; });
  // Comparing with the furthest end, not the previous entry's, catches long ranges: with 0-100,
  // 40-60 and 80-120, the third clears the second but still meets the first.
  std::uint64_t reach = 0;  // furthest end so far
  std::uint32_t holder = 0;
  bool any = false;
  for (std::uint32_t i : order) {
    // Starting exactly at `reach` is no overlap, as ends are exclusive.
    if (any && ranges[i].start < reach) {
      ranges[i].status = RangeStatus::Overlapping;
      ranges[holder].status = RangeStatus::Overlapping;
    }
    if (!any || ranges[i].end > reach) {
      reach = ranges[i].end;
      holder = i;
      any = true;
    }
  }
}

}  // namespace zipreader
