// The files below the target folder that this archive's entries were meant
// for, so that a second entry for the same file is refused instead of
// silently replacing the first.
//
// Keeps a 64-bit hash per file, not its name, so memory stays small per
// entry. A different name with the same hash (odds of about n^2 / 2^65 for
// n files) would be refused as a duplicate: never silently.
#pragma once

#include <cstdint>
#include <set>
#include <string_view>

namespace zipreader {

class SeenFiles {
 public:
  // `key` is the path below the target folder as the file system compares
  // it (fs::ComparableName). False when an earlier entry had the same.
  bool Add(std::string_view key);

 private:
  // Ordered, so that crafted names cannot make lookups slow.
  std::set<std::uint64_t> hashes_;
};

}  // namespace zipreader
