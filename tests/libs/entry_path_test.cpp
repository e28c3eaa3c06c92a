#include "zipreader/entry_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zipreader::NameVerdict;
using zipreader::fs::NameRules;

struct NameCase {
  std::string name;
  NameVerdict posix;
  NameVerdict windows;
};

// Both rule sets are checked on every platform, so the Windows rules are
// tested here even though they protect another file system.
TEST(EntryPathTest, VerdictsUnderBothRuleSets) {
  using V = NameVerdict;
  const NameCase cases[] = {
      {"a/b/c.txt", V::Ok, V::Ok},
      {"a\\b\\c.txt", V::Ok, V::Ok},
      {"./a//b/./c/", V::Ok, V::Ok},
      {"", V::Empty, V::Empty},
      {"./", V::Empty, V::Empty},
      {"/etc/passwd", V::Absolute, V::Absolute},
      {"\\windows\\x", V::Absolute, V::Absolute},
      {"\\\\server\\share\\x", V::Absolute, V::Absolute},
      {"\\\\?\\C:\\x", V::Absolute, V::Absolute},
      {"C:\\x", V::Absolute, V::Absolute},
      {"z:x", V::Absolute, V::Absolute},
      {"..", V::ParentReference, V::ParentReference},
      {"a/../b", V::ParentReference, V::ParentReference},
      {"a\\..\\..\\b", V::ParentReference, V::ParentReference},
      {std::string("a\0b", 3), V::BadCharacter, V::BadCharacter},
      {"ab:c.txt", V::Ok, V::BadCharacter},
      {"file.txt:stream", V::Ok, V::BadCharacter},
      {"a?b", V::Ok, V::BadCharacter},
      {"tab\there", V::Ok, V::BadCharacter},
      {"dots.", V::Ok, V::TrailingDotOrSpace},
      {".. /x", V::Ok, V::TrailingDotOrSpace},
      {"...", V::Ok, V::TrailingDotOrSpace},
      {"CON", V::Ok, V::ReservedDevice},
      {"dir/nul.txt", V::Ok, V::ReservedDevice},
      {"Com1.log", V::Ok, V::ReservedDevice},
      {"lpt9", V::Ok, V::ReservedDevice},
      {"AUX .tar.gz", V::Ok, V::ReservedDevice},
      {"conin$", V::Ok, V::ReservedDevice},
      {"COM\xC2\xB9", V::Ok, V::ReservedDevice},
      {"CONSOLE.txt", V::Ok, V::Ok},
      {"COM10", V::Ok, V::Ok},
      {"nul-byte.txt", V::Ok, V::Ok},
      {".hidden", V::Ok, V::Ok},
  };
  std::vector<std::string_view> parts;
  for (const NameCase& c : cases) {
    EXPECT_EQ(zipreader::SplitEntryName(c.name, NameRules::Posix, parts), c.posix) << c.name;
    EXPECT_EQ(zipreader::SplitEntryName(c.name, NameRules::Windows, parts), c.windows) << c.name;
  }
}

TEST(EntryPathTest, PartsDropEmptyAndCurrentFolderSteps) {
  std::vector<std::string_view> parts;
  ASSERT_EQ(
      zipreader::SplitEntryName("./ppt\\slides//_rels/./slide1.xml.rels", NameRules::Posix, parts),
      NameVerdict::Ok);
  EXPECT_EQ(parts, (std::vector<std::string_view>{"ppt", "slides", "_rels", "slide1.xml.rels"}));
}

}  // namespace
