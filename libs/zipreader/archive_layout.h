// Where the central directory lies: found through the end-of-central-
// directory record at the end of the file, and its ZIP64 form.
#pragma once

#include <cstdint>

#include "zipreader/file_system.h"

namespace zipreader {

struct DirectoryLayout {
  std::uint64_t offset = 0;           // where the directory starts in this file
  std::uint64_t size = 0;             // read up to here, whatever the count says
  std::uint64_t recordedEntries = 0;  // the end record's count
  // Bytes before the archive (a self-extractor's program): every offset the
  // archive records is this much too small.
  std::uint64_t shift = 0;
  // Bytes between the directory's end and the end records, where writers
  // leave none.
  std::uint64_t gap = 0;
  bool commentCut = false;  // the end record's comment runs past the end of the file
};

enum class LayoutResult { Ok, Unreadable, NotZip, Damaged };

// `buffer` holds at least zip::kMaxEndSearch bytes.
LayoutResult FindLayout(fs::InputFile& file, unsigned char* buffer, DirectoryLayout& layout);

}  // namespace zipreader
