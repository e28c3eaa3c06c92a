// Where each entry's local record and data lie, checked against the
// archive's bounds and against each other before anything is written.
#pragma once

#include <cstdint>
#include <vector>

#include "zipreader/central_directory.h"
#include "zipreader/read_window.h"

namespace zipreader {

enum class RangeStatus : std::uint8_t { Ok, Damaged, Overlapping };

// 32 bytes, kept for every entry through the extraction.
struct EntryRange {
  std::uint64_t start = 0;  // local header
  std::uint64_t dataStart = 0;
  std::uint64_t end = 0;  // end of the compressed data
  std::uint16_t localFlags = 0;
  RangeStatus status = RangeStatus::Ok;
  bool localNameDiffers = false;  // the local header names the entry otherwise
};
static_assert(sizeof(EntryRange) == 32, "the memory per entry that the README gives");

// Reads the entry's local header with its name; Damaged when the header or
// the data would lie outside the part of the file before the central
// directory.
EntryRange LocateEntry(ReadWindow& archive, const CentralRecord& record,
                       const DirectoryLayout& layout);

// Marks every entry whose local record and data share bytes with another's:
// the construction that makes a few kilobytes expand without bound.
void MarkOverlaps(std::vector<EntryRange>& ranges);

}  // namespace zipreader
