#include "zipreader/entry_ranges.h"

#include <algorithm>

#include "zipreader/zip_format.h"

namespace zipreader {

using namespace zip;

EntryRange LocateEntry(fs::InputFile& file, const CentralRecord& record,
                       std::uint64_t directoryOffset) {
  EntryRange range;
  range.status = RangeStatus::Damaged;
  unsigned char h[kLocalHeaderSize];
  if (record.diskStart != 0 || record.localOffset > directoryOffset ||
      directoryOffset - record.localOffset < kLocalHeaderSize ||
      !ReadExactly(file, record.localOffset, h, sizeof h) || Get32(h) != kLocalSignature)
    return range;
  range.start = record.localOffset;
  // The local name and extra field lengths: the data follows them.
  range.dataStart = range.start + kLocalHeaderSize + Get16(h + 26) + Get16(h + 28);
  range.localFlags = Get16(h + 6);
  if (range.dataStart > directoryOffset ||
      record.compressedSize > directoryOffset - range.dataStart)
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
  std::uint64_t reach = 0;  // furthest end so far
  std::uint32_t holder = 0;
  bool any = false;
  for (std::uint32_t i : order) {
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
