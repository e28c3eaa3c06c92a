// Where the central directory lies: found through the end-of-central-
// directory record at the end of the file, and its ZIP64 form.
#pragma once

#include <cstdint>

#include "zipreader/file_system.h"

namespace zipreader {

struct DirectoryLayout {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::uint64_t entries = 0;
};

enum class LayoutResult { Ok, Unreadable, NotZip, Damaged };

// `buffer` holds at least zip::kMaxEndSearch bytes.
LayoutResult FindLayout(fs::InputFile& file, unsigned char* buffer, DirectoryLayout& layout);

}  // namespace zipreader
