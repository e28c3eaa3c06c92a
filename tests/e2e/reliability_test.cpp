// A run that ends normally never leaves wrong or lost notes behind: runs at
// the same time, decks that cannot be unpacked, and the output files users
// really have (long names, links, shared folders, restricted permissions).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <functional>

#include "checks.h"
#include "messages.h"
#include "sandbox.h"
#include "zip_writer.h"

namespace {

using msg::Header;

constexpr unsigned kNobody = 65534;

// A deck of `slides` slides whose notes name the deck and the slide, and the
// exact output it must give.
struct NamedDeck {
  std::string zip;
  std::string expected;
};
NamedDeck MakeDeck(const std::string& name, int slides) {
  std::vector<std::vector<std::string>> notes;
  NamedDeck deck;
  for (int k = 1; k <= slides; ++k) {
    const std::string text = name + " slide " + std::to_string(k);
    notes.push_back({text});
    deck.expected += Header(k) + text + "\r\n\r\n";
  }
  deck.zip = BuildZip(MiniDeck(notes));
  return deck;
}

// Two decks dropped one after the other, each start taking its own process,
// run at the same time, each on its own (with --archiver, each in a scratch
// folder of its own).
TEST(SimultaneousRunsTest, EveryRunWritesItsOwnDecksNotes) {
  const NamedDeck a = MakeDeck("Deck A", 300);
  const NamedDeck b = MakeDeck("Deck B", 300);
  for (const Route route : kAllRoutes) {
    Sandbox box(route);
    for (int pair = 0; pair < 3; ++pair) {
      SCOPED_TRACE(RouteName(route) + " " + std::to_string(pair));
      const std::string deckA =
          box.Write("decks/a" + std::to_string(pair) + ".pptx", a.zip).string();
      const std::string deckB =
          box.Write("decks/b" + std::to_string(pair) + ".pptx", b.zip).string();
      const std::vector<RunResult> results = box.RunTogether({{deckA}, {deckB}});
      for (const RunResult& r : results) {
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_EQ(r.errors, "");
      }
      EXPECT_TRUE(SameBytes(ReadWholeFile(deckA + ".txt"), a.expected));
      EXPECT_TRUE(SameBytes(ReadWholeFile(deckB + ".txt"), b.expected));
    }
    EXPECT_FALSE(box.ScratchLeft());
  }
}

// When nothing comes out of the deck, the archiver or the check before it
// has said why, and notes written earlier stay as they are: no question, no
// empty file in their place.
TEST(FailedUnpackTest, KeepsAnExistingNotesFileWithoutAsking) {
  const struct {
    const char* name;
    bool writeDeck;
    std::string bytes;
    int exitStatus;
    std::string shown;
  } cases[] = {
      {"not an archive", true, "this is not a ZIP archive", 1, "not a ZIP archive, or truncated"},
      {"broken archive", true, "PK\x03\x04 and nothing more", 1, "not a ZIP archive, or truncated"},
      {"deck gone", false, "", 1, "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box(Sandbox::Libraries::None);
    const fs::path deck = box.root() / "decks/talk.pptx";
    if (c.writeDeck) box.Write("decks/talk.pptx", c.bytes);
    box.Write("decks/talk.pptx.txt", "good notes");
    // English, where the system's reasons are English whatever is installed.
    const RunResult r = box.RunAtTerminal({deck.string()}, "y\n", std::nullopt, {"LANG=C.UTF-8"});
    EXPECT_EQ(r.exitStatus, c.exitStatus);
    EXPECT_EQ(ReadWholeFile(deck.string() + ".txt"), "good notes");
    EXPECT_EQ(r.errors.find("overwrite"), std::string::npos) << r.errors;
    EXPECT_TRUE(r.errors.ends_with(msg::Line(deck.string(), c.shown))) << r.errors;
  }
}

struct OutputFileCase {
  const char* name;
  // Lays out the deck's folder in `box`; returns the deck's path.
  std::function<fs::path(const Sandbox& box, const std::string& deckZip)> prepare;
  bool asNobody;
  // Checks what must hold of the output besides its content.
  std::function<void(const fs::path& output)> check;
};

void PrintTo(const OutputFileCase& c, std::ostream* os) { *os << c.name; }

class OutputFileTest : public testing::TestWithParam<OutputFileCase> {};

TEST_P(OutputFileTest, NotesReachTheFileTheUserMeans) {
  const OutputFileCase& c = GetParam();
  Sandbox box(Sandbox::Libraries::None);
  const NamedDeck deck = MakeDeck("Talk", 2);
  const fs::path deckPath = c.prepare(box, deck.zip);
  if (c.asNobody) {
    fs::permissions(box.root(), fs::perms::all);
    fs::permissions(box.programFolder(), fs::perms::all);
    box.RunAs({kNobody, kNobody});
  }
  const RunResult r = box.RunAtTerminal({deckPath.string()}, "y\n");
  EXPECT_EQ(r.exitStatus, 0) << r.errors;
  const fs::path output = deckPath.string() + ".txt";
  EXPECT_TRUE(SameBytes(ReadWholeFile(output), deck.expected));
  if (c.check) c.check(output);
  // No temporary file left beside it.
  for (const auto& entry : fs::directory_iterator(output.parent_path()))
    EXPECT_EQ(entry.path().filename().string().rfind("~orv", 0), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, OutputFileTest,
    testing::Values(
        // 247 bytes of deck name give a 251-byte output name, four short of
        // the file system's 255: a temporary name built from it would not fit.
        OutputFileCase{"name of 251 bytes",
                       [](const Sandbox& box, const std::string& zip) {
                         return box.Write("decks/" + std::string(242, 'n') + ".pptx", zip);
                       },
                       false, nullptr},
        // The user may write the notes file but not create files in its folder.
        OutputFileCase{"writable file in a folder closed to new files",
                       [](const Sandbox& box, const std::string& zip) {
                         const fs::path deck = box.Write("shared/talk.pptx", zip);
                         box.Write("shared/talk.pptx.txt", "old notes");
                         EXPECT_EQ(chown((deck.string() + ".txt").c_str(), kNobody, kNobody), 0);
                         fs::permissions(deck.parent_path(),
                                         fs::perms::owner_all | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read |
                                             fs::perms::others_exec);
                         return deck;
                       },
                       true, nullptr},
        OutputFileCase{"symbolic link to the notes kept elsewhere",
                       [](const Sandbox& box, const std::string& zip) {
                         const fs::path deck = box.Write("decks/talk.pptx", zip);
                         box.Write("notes/talk.txt", "old notes");
                         fs::create_symlink("../notes/talk.txt", deck.string() + ".txt");
                         return deck;
                       },
                       false,
                       [](const fs::path& output) {
                         EXPECT_TRUE(fs::is_symlink(output));
                         EXPECT_EQ(fs::read_symlink(output), "../notes/talk.txt");
                       }},
        OutputFileCase{"file readable by its owner only",
                       [](const Sandbox& box, const std::string& zip) {
                         const fs::path deck = box.Write("decks/talk.pptx", zip);
                         const fs::path old = box.Write("decks/talk.pptx.txt", "old notes");
                         fs::permissions(old, fs::perms::owner_read | fs::perms::owner_write);
                         EXPECT_EQ(chown(old.c_str(), kNobody, kNobody), 0);
                         return deck;
                       },
                       false,
                       [](const fs::path& output) {
                         struct stat info;
                         ASSERT_EQ(stat(output.c_str(), &info), 0);
                         EXPECT_EQ(info.st_mode & 07777, 0600u);
                         EXPECT_EQ(info.st_uid, kNobody);
                       }}),
    [](const testing::TestParamInfo<OutputFileCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
