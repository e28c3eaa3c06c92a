/*
 * Traps when Utf8ToAnsi, run on the whole text or in place inside a larger buffer, gives another
 * outcome than the reference, the first input byte having picked the code page.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_code_page.h"
#include "notes/utf8_to_ansi.h"
#include "support/reference_algorithms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const platform::CodePage& page = FuzzCodePage(data[0]);
  platform::NarrowConverter converter(page);
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto fast = Outcome([&] { return Utf8ToAnsi(text, converter); });
  const auto literal = Outcome([&] { return reference::Utf8ToAnsi(text, page); });
  if (fast != literal) __builtin_trap();
  // As a notes part is converted: from inside a buffer, after its first line.
  const std::string part = "<?xml?>\n" + text + "\x1A";
  // The prefix is 8 bytes long, so the range covers exactly the text and leaves out the \x1A.
  const auto inPlace =
      Outcome([&] { return Utf8ToAnsiInPlace(part, 8, 8 + text.size(), converter); });
  if (inPlace != literal) __builtin_trap();
  return 0;
}
