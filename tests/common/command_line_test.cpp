#include "common/command_line.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
  const char* line;
  std::vector<std::string> expected;
};

TEST(SplitCommandLine, SplitsAsTheShellPassesArguments) {
  const SplitCase cases[] = {
      SplitCase{"", {}},
      SplitCase{"   \t ", {}},
      SplitCase{"prog a.pptx b.pptx", {"prog", "a.pptx", "b.pptx"}},
      // Every byte from 0x01 to 0x20 separates.
      SplitCase{"prog\x01"
                "a\x1f"
                "b\x20\x20"
                "c",
                {"prog", "a", "b", "c"}},
      SplitCase{"\"C:\\Program Files\\o.exe\" \"C:\\my decks\\a b.pptx\"",
                {"C:\\Program Files\\o.exe", "C:\\my decks\\a b.pptx"}},
      // A closing quote does not end the argument.
      SplitCase{"p a\"b c\"d", {"p", "ab cd"}},
      // An unclosed quote runs to the end of the line, spaces included.
      SplitCase{"p \"a b ", {"p", "a b "}},
      // No escape character: a backslash before a quote is kept.
      SplitCase{"p a\\\"b c\"", {"p", "a\\b c"}},
      // Empty quoted pairs before an argument are skipped.
      SplitCase{"p \"\" x", {"p", "x"}},
      SplitCase{"p \"\"\"\"x", {"p", "x"}},
      SplitCase{"p \"\"", {"p"}},
      // Non-ASCII bytes (code page text) are ordinary.
      SplitCase{"p \x82\xa0.pptx", {"p", "\x82\xa0.pptx"}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(SplitCommandLineOf(std::string_view(c.line)), c.expected) << c.line;
}

}  // namespace
