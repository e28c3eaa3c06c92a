// The first steps over an archive, shared by the extraction and by the
// reading of single entries: where its directory lies, and where every
// entry's records and data lie. What they find is told to a listener, the
// archive named by `archivePath`.
#pragma once

#include <string>
#include <vector>

#include "zipreader/archive_layout.h"
#include "zipreader/central_directory.h"
#include "zipreader/entry_ranges.h"
#include "zipreader/read_window.h"
#include "zipreader/zip_reader.h"

namespace zipreader {

// Finds the central directory of the archive `window` reads, using its
// buffer. Departures read all the same are warned about; false when the
// directory cannot be had, and the problem is reported.
bool FindDirectory(ReadWindow& window, const std::string& archivePath, DirectoryLayout& layout,
                   Listener& listener);

// One pass over the whole directory, by its recorded size: where every
// entry's data lies, with the entries that share data marked, so that they
// are refused before anything is written. A directory that breaks off is
// reported (the entries before the break are returned), an entry count the
// end record gives otherwise is warned about.
std::vector<EntryRange> LocateEntries(DirectoryReader& directory, ReadWindow& window,
                                      const DirectoryLayout& layout, const std::string& archivePath,
                                      Listener& listener);

}  // namespace zipreader
