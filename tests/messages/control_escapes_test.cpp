// Control characters shown escaped, in the two styles the command shows
// them in: file names in hex, switches as typed in octal with the backslash
// doubled, so that an escape shown cannot be taken for one typed.
#include "messages/control_escapes.h"

#include <gtest/gtest.h>

namespace {

using messages::EscapeControls;
using messages::EscapeStyle;

TEST(EscapeControls, EachControlCharacterInEachStyle) {
  const struct {
    std::string given;
    std::string hex;
    std::string octal;
  } cases[] = {
      {"plain ü.pptx", "plain ü.pptx", "plain ü.pptx"},
      {"a\nb\tc\rd", "a\\nb\\tc\\rd", "a\\nb\\tc\\rd"},
      {"\x1b[31m", "\\x1b[31m", "\\033[31m"},
      {std::string("\0\x01\x1f\x7f", 4), "\\x00\\x01\\x1f\\x7f", "\\000\\001\\037\\177"},
      {"back\\slash", "back\\slash", "back\\\\slash"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hex);
    EXPECT_EQ(EscapeControls(c.given), c.hex);
    EXPECT_EQ(EscapeControls(c.given, EscapeStyle::kOctal), c.octal);
  }
}

}  // namespace
