/*
 * Finds the central directory, then walks it once to work out where each entry's data lies,
 * telling the listener of departures on the way. FindDirectory has to fill the layout before
 * LocateEntries uses it, and the directory reader needs a Rewind before another pass.
 */
#include "zipreader/archive_opening.h"

namespace zipreader {
namespace {

// MarkOverlaps numbers the entries with 32 bits.
constexpr std::uint64_t kMaxEntries = 0xFFFFFFFFu;

}  // namespace

bool FindDirectory(ReadWindow& window, const std::string& archivePath, DirectoryLayout& layout,
                   Listener& listener) {
  switch (FindLayout(window.file(), window.Scratch(), layout)) {
    case LayoutResult::Ok:
      if (layout.commentCut) listener.Warn(Warning::CommentCut, {});
      // Shift and gap are never both set: a directory recorded at 1000 but found at 1500 gives
      // shift 500, gap 0.
      if (layout.shift > 0)
        listener.Warn(Warning::DataBeforeArchive, std::to_string(layout.shift) + " bytes");
      if (layout.gap > 0)
        listener.Warn(Warning::DirectoryGap, std::to_string(layout.gap) + " bytes");
      return true;
    case LayoutResult::Unreadable:
      listener.Report(Problem::ArchiveUnreadable, archivePath, fs::LastErrorText());
      return false;
    case LayoutResult::NotZip: listener.Report(Problem::NotZip, archivePath, {}); return false;
    case LayoutResult::Damaged:
      listener.Report(Problem::ArchiveDamaged, archivePath, "central directory out of range");
      return false;
  }
  return false;
}

std::vector<EntryRange> LocateEntries(DirectoryReader& directory, ReadWindow& window,
                                      const DirectoryLayout& layout, const std::string& archivePath,
                                      Listener& listener) {
  CentralRecord record;
  std::vector<EntryRange> ranges;
  // The limit is tested before reading, so reaching it leaves AtEnd false and is reported below as
  // a break.
  while (!directory.AtEnd() && ranges.size() < kMaxEntries && ReadCentralRecord(directory, record))
    ranges.push_back(LocateEntry(window, record, layout));
  const std::string count = std::to_string(ranges.size());
  if (!directory.AtEnd())
    listener.Report(Problem::ArchiveDamaged, archivePath,
                    "central directory breaks off after " + count + " entries");
  else if (ranges.size() != layout.recordedEntries)
    listener.Warn(Warning::EntryCountDiffers, std::to_string(layout.recordedEntries) +
                                                  " in the end record, " + count + " read");
  // Needs the full list, as an entry may share data with a later one. Callers match ranges to
  // records by position, so directory order must hold.
  MarkOverlaps(ranges);
  return ranges;
}

}  // namespace zipreader
