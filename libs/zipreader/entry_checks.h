// What decides, from an entry's records alone, whether it is extracted:
// its name in the forms the reader uses, and the refusals that come before
// any of its data is read. Shared by the extraction and by the reading of
// single entries (archive_parts.h), so that both take and refuse the same.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zipreader/central_directory.h"
#include "zipreader/entry_ranges.h"
#include "zipreader/zip_reader.h"

namespace zipreader {

// The entry as the listener sees it. Its name is converted into `internal`
// (valid when `converted` comes back true) and `display`, which the entry's
// views point into.
Entry DescribeEntry(const CentralRecord& record, std::string& internal, std::string& display,
                    bool& converted);

struct Refusal {
  Problem problem;
  std::string detail;
};

// The local record is missing, shares its bytes with another entry's, or
// names another entry.
std::optional<Refusal> RefusalForRecords(const EntryRange& range);
// Encrypted, a link, or a file compressed in a way we do not read.
std::optional<Refusal> RefusalForContent(const CentralRecord& record, const EntryRange& range,
                                         bool directory);

// The path below the target folder that name parts [from, end) make, "/"
// between them; the key under which two entries land on the same file once
// put in comparable form.
std::string JoinedParts(const std::vector<std::string_view>& parts, std::size_t from = 0);

}  // namespace zipreader
