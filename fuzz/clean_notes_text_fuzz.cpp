// Input: a code page selector byte, two length bytes, the opening and closing
// delimiters, then the text. CleanNotesText, StripTags and CountOccurrences
// must agree with their literal versions, errors included.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_code_page.h"
#include "notes/clean_notes_text.h"
#include "support/reference_algorithms.h"

namespace {

template <class F, class G>
void Agree(F fast, G literal) {
  if (Outcome(fast) != Outcome(literal)) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const platform::CodePage& page = FuzzCodePage(data[0]);
  const std::size_t openLength = data[1] % 4;
  const std::size_t closeLength = data[2] % 4;
  if (size < 3 + openLength + closeLength) return 0;
  const char* bytes = reinterpret_cast<const char*>(data);
  const std::string open(bytes + 3, openLength);
  const std::string close(bytes + 3 + openLength, closeLength);
  const std::string text(bytes + 3 + openLength + closeLength, size - 3 - openLength - closeLength);

  Agree([&] { return CleanNotesText(text, page); },
        [&] { return reference::CleanNotesText(text, page); });
  Agree([&] { return StripTags(text, open, close, page); },
        [&] { return reference::StripTags(text, open, close, page); });
  Agree([&] { return CountOccurrences(open, text, page); },
        [&] { return reference::CountOccurrences(open, text, page); });
  return 0;
}
