// The command at its edges: standard input that cannot be read as a deck,
// files that are no decks though named like them (pipes, devices, owner
// files, compound files), folders that cannot be read, a deck behind a
// stub, presentations without slides, and notes paths that are no plain
// files. Each case names what it meets and says what it created.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "checks.h"
#include "command_run.h"
#include "compound_writer.h"
#include "messages.h"
#include "sandbox.h"
#include "support/deck_parts.h"
#include "zip_writer.h"

namespace {

// Ends the messages of the usage errors below, the cases with exit status 2.
const std::string kHint = "Try 'orvindalmquessa --help' for more information.\n";

enum class Input { kNone, kTerminal, kClosed };

// One row of the table, filled by position. The trailing fields have defaults, so most rows stop
// early; a row that sets notesText must spell out input and asNobody before it.
struct EdgeCase {
  const char* name;
  // May be null when the case needs no files; the test checks before calling, as an empty
  // std::function would throw.
  std::function<void(const Sandbox& box)> lay;  // below root/decks, the runs' folder
  std::vector<std::string> args;
  int exitStatus;
  std::string errors;             // "@" stands for "orvindalmquessa: "
  std::set<std::string> created;  // paths below decks that the run made
  Input input = Input::kNone;
  bool asNobody = false;
  // Unset means the content is not compared, while "" demands an empty notes file.
  std::optional<std::string> notesText = {};  // the content of the one notes file made
};

// Replaces every "@", so an expected message cannot hold a literal one: "@-: x" becomes
// "orvindalmquessa: -: x".
std::string Expand(const std::string& errors) {
  std::string out;
  for (const char c : errors) out += c == '@' ? msg::kTitle + ": " : std::string(1, c);
  return out;
}

// Every path below `folder`, links not followed.
std::set<std::string> PathsBelow(const fs::path& folder) {
  std::set<std::string> paths;
  // Without this option, a folder the test's user may not open would raise an exception and end
  // the listing.
  for (auto it =
           fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied);
       it != fs::recursive_directory_iterator(); ++it)
    paths.insert(fs::relative(it->path(), folder).string());
  return paths;
}

std::string GoodDeck() { return BuildZip(MiniDeck({{"Good"}})); }
// What a run must write for GoodDeck: the header of slide 1, its only paragraph, and an empty
// line, with CRLF ends.
std::string GoodNotes() { return msg::Header(1) + "Good\r\n\r\n"; }

// ASSERT_EQ needs a function returning void, and on failure it leaves only this helper: the case
// that called it still runs on.
void MakeFifo(const Sandbox& box, const std::string& relative) {
  ASSERT_EQ(::mkfifo((box.root() / relative).c_str(), 0644), 0);
}

// A deck whose presentation part lists no slide, and no slide parts.
std::string PresentationWithoutSlides() {
  // The empty slide list is what makes this a sound deck with empty notes and exit status 0. An
  // archive with neither slides nor a presentation part is an error instead, as
  // ArchiveWithoutSlidesOrPresentation shows.
  return BuildZip(
      {{"[Content_Types].xml", std::string(kXmlDeclaration) + "<Types/>"},
       {"ppt/presentation.xml", std::string(kXmlDeclaration) +
                                    "<p:presentation xmlns:p=\"http://schemas.openxmlformats.org/"
                                    "presentationml/2006/main\"><p:sldIdLst/></p:presentation>"}});
}

// Each case lays its files, lists the folder, runs the program there and lists it again. The
// difference between the two lists must equal the expected set, so a missing notes file fails the
// case just as a stray one does.
TEST(CommandEdgesTest, WhatIsMetIsNamedAndNothingElseIsMade) {
  // Returns a function for EdgeCase::lay. The streams are captured by value because that function
  // is called long after this one has returned.
  const auto compound = [](std::vector<std::string> streams) {
    return
        [streams](const Sandbox& box) { box.Write("decks/file.pptx", BuildCompoundFile(streams)); };
  };
  // Two names that are skipped below a folder, and one deck. Three cases share this layout: quiet,
  // verbose, and with the owner file named as an argument, where it is tried as a deck and fails.
  const auto junk = [](const Sandbox& box) {
    box.Write("decks/talks/~$a.pptx", "owner file of an office program");
    box.Write("decks/talks/._b.pptx", "resource fork");
    box.Write("decks/talks/c.pptx", GoodDeck());
  };
  // Lays a sound deck, then lets make put something where its notes would go, so that a refusal
  // can only come from the notes path.
  const auto notesPathIs = [](std::function<void(const Sandbox&)> make) {
    return [make](const Sandbox& box) {
      box.Write("decks/talk.pptx", GoodDeck());
      make(box);
    };
  };
  // The common start of the refusals; each case adds its reason. All of them pass -f, which must
  // not change the outcome.
  const std::string refused = "@talk.pptx: will not write 'talk.pptx.txt': ";
  const EdgeCase cases[] = {
      {"StdinFromATerminal",
       nullptr,
       {"-"},
       1,
       "@-: standard input is a terminal; no deck is read from it\n",
       {},
       Input::kTerminal},
      {"StdinTwice",
       nullptr,
       {"-", "-"},
       2,
       "@'-' (standard input) may be given only once\n" + kHint,
       {}},
      {"StdinWithOutputFolder",
       [](const Sandbox& box) { fs::create_directories(box.root() / "decks/out"); },
       {"-o", "out", "-"},
       2,
       "@-o cannot be used with '-': the notes of a deck from standard input go to standard "
       "output\n" +
           kHint,
       {}},
      {"StdinClosed", nullptr, {"-"}, 1, "@-: Bad file descriptor\n", {}, Input::kClosed},
      {"PipeNamedLikeADeck",
       [](const Sandbox& box) {
         // Opening a pipe for reading waits for a writer, and there is none, so the program must
         // find out what the file is before opening it that way. The deck after it must still get
         // its notes.
         MakeFifo(box, "decks/pipe.pptx");
         box.Write("decks/good.pptx", GoodDeck());
       },
       {"pipe.pptx", "good.pptx"},
       1,
       "@pipe.pptx: not a regular file\n",
       {"good.pptx.txt"}},
      {"DeviceNamedLikeADeck",
       [](const Sandbox& box) { fs::create_symlink("/dev/null", box.root() / "decks/null.pptx"); },
       {"null.pptx"},
       1,
       "@null.pptx: not a regular file\n",
       {}},
      {"JunkFilesSkippedQuietlyBelowAFolder", junk, {"-r", "talks"}, 0, "", {"talks/c.pptx.txt"}},
      {"JunkFilesNamedUnderVerbose",
       junk,
       {"-v", "-r", "talks"},
       0,
       "@talks/._b.pptx: not a deck (an owner or resource-fork file), skipped\n"
       "@talks/c.pptx: notes written to talks/c.pptx.txt\n"
       "@talks/~$a.pptx: not a deck (an owner or resource-fork file), skipped\n",
       {"talks/c.pptx.txt"}},
      {"NoFilesBelowAFolderNamedUnderVerbose",
       [](const Sandbox& box) {
         // One entry of each kind met while searching a folder. The skipped ones leave the exit
         // status at 0, whereas a pipe named as an argument gives 1. The link notes.txt gets no
         // message, since its name is not a deck's.
         box.Write("decks/talks/c.pptx", GoodDeck());
         MakeFifo(box, "decks/talks/p.pptx");
         fs::create_symlink("nowhere.pptx", box.root() / "decks/talks/d.pptx");
         fs::create_symlink("/dev/null", box.root() / "decks/talks/n.pptx");
         fs::create_symlink("/dev/null", box.root() / "decks/talks/notes.txt");
       },
       {"-v", "-r", "talks"},
       0,
       "@talks/c.pptx: notes written to talks/c.pptx.txt\n"
       "@talks/d.pptx: dangling link, skipped\n"
       "@talks/n.pptx: link to something other than a regular file, skipped\n"
       "@talks/p.pptx: not a regular file, skipped\n",
       {"talks/c.pptx.txt"}},
      {"JunkFileTriedWhenNamed",
       junk,
       {"talks/~$a.pptx"},
       1,
       "@talks/~$a.pptx: not a ZIP archive, or truncated\n",
       {}},
      {"UnreadableFolderNamedInItsPlace",
       [](const Sandbox& box) {
         // The deck inside secret is written before the folder is closed. Opening talks to
         // everyone lets the user nobody create notes beside a.pptx and z.pptx, so the unreadable
         // folder is the only failure and both its neighbours are still processed.
         box.Write("decks/talks/a.pptx", GoodDeck());
         box.Write("decks/talks/secret/b.pptx", GoodDeck());
         box.Write("decks/talks/z.pptx", GoodDeck());
         fs::permissions(box.root() / "decks/talks", fs::perms::all);
         fs::permissions(box.root() / "decks/talks/secret", fs::perms::none);
       },
       {"-r", "talks"},
       1,
       "@talks/secret: cannot read folder: Permission denied\n",
       {"talks/a.pptx.txt", "talks/z.pptx.txt"},
       Input::kNone,
       true},
      {"EncryptedDeck",
       compound({"EncryptionInfo", "EncryptedPackage"}),
       {"file.pptx"},
       1,
       "@file.pptx: encrypted (password-protected)\n",
       {}},
      {"LegacyPowerPointRenamed",
       compound({"Current User", "PowerPoint Document"}),
       {"file.pptx"},
       1,
       "@file.pptx: a PowerPoint 97-2003 file, not a .pptx\n",
       {}},
      {"OtherCompoundFile",
       compound({"WordDocument"}),
       {"file.pptx"},
       1,
       "@file.pptx: another compound file, not a .pptx\n",
       {}},
      {"DeckBehindAStub",
       [](const Sandbox& box) {
         // The stub is 2 + 4094 = 4096 bytes long, so the archive starts at byte 4096 and the
         // file's first bytes are no ZIP signature.
         box.Write("decks/stub.pptx", "MZ" + std::string(4094, '\x90') + GoodDeck());
       },
       {"stub.pptx"},
       0,
       "",
       {"stub.pptx.txt"},
       Input::kNone,
       false,
       GoodNotes()},
      {"PresentationWithoutSlides",
       [](const Sandbox& box) { box.Write("decks/empty.pptx", PresentationWithoutSlides()); },
       {"empty.pptx"},
       0,
       "",
       {"empty.pptx.txt"},
       Input::kNone,
       false,
       ""},
      {"ArchiveWithoutSlidesOrPresentation",
       [](const Sandbox& box) {
         // A well-formed archive, so the failure is about its contents and not its format; no
         // empty notes file may be left behind.
         box.Write("decks/none.pptx", BuildZip({{"readme.txt", "no deck in here"}}));
       },
       {"none.pptx"},
       1,
       "@none.pptx: " + msg::en::kNothingRead + "\n",
       {}},
      // Notes paths that are no regular file are refused, forced or not.
      {"NotesPathDanglingLink",
       notesPathIs([](const Sandbox& box) {
         // Writing through the link would create gone.txt, which the empty created set rules out.
         fs::create_symlink("gone.txt", box.root() / "decks/talk.pptx.txt");
       }),
       {"-f", "talk.pptx"},
       1,
       refused + "a dangling symbolic link\n",
       {}},
      {"NotesPathLinkToNull",
       notesPathIs([](const Sandbox& box) {
         fs::create_symlink("/dev/null", box.root() / "decks/talk.pptx.txt");
       }),
       {"-f", "talk.pptx"},
       1,
       refused + "a symbolic link to something other than a regular file\n",
       {}},
      {"NotesPathLinkToAPipe",
       notesPathIs([](const Sandbox& box) {
         // The pipe is laid before the first listing, so it does not count as created by the run.
         MakeFifo(box, "decks/pipe");
         fs::create_symlink("pipe", box.root() / "decks/talk.pptx.txt");
       }),
       {"-f", "talk.pptx"},
       1,
       refused + "a symbolic link to something other than a regular file\n",
       {}},
      {"NotesPathIsAPipe",
       notesPathIs([](const Sandbox& box) { MakeFifo(box, "decks/talk.pptx.txt"); }),
       {"-f", "talk.pptx"},
       1,
       refused + "not a regular file\n",
       {}},
      {"ReadOnlyOutputFolderUnderRecursive",
       [](const Sandbox& box) {
         // The path below talks is kept under the output folder, so the notes need out/2023/. The
         // folder out belongs to the test's own user, and nobody may not create anything in it.
         box.Write("decks/talks/2023/intro.pptx", GoodDeck());
         fs::create_directories(box.root() / "decks/out");
       },
       {"-r", "-o", "out", "talks"},
       1,
       "@talks/2023/intro.pptx: cannot create folder 'out/2023/': Permission denied\n",
       {},
       Input::kNone,
       true},
  };
  // One program copy for every case; each case starts from an empty folder.
  Sandbox box(Sandbox::Libraries::None);
  const fs::path decks = box.root() / "decks";
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Also removes what the previous case laid or made, so no case depends on the one before it.
    fs::remove_all(decks);
    fs::create_directories(decks);
    if (c.lay) c.lay(box);
    std::optional<RunAsUser> user;
    if (c.asNobody) {
      user = Nobody();
      // Skipping returns from the whole test, so the cases further down the table do not run
      // either.
      if (!user) GTEST_SKIP() << "no user nobody to run as";
      // Lets the other user reach the program and the decks without being able to write in the
      // root. A case that needs a writable folder opens it in its own lay.
      fs::permissions(box.root(), fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
    }
    // Taken after lay, so that only what the run adds is counted.
    const std::set<std::string> before = PathsBelow(decks);
    Command command{box.programFolder() / "orvindalmquessa",
                    c.args,
                    decks,
                    {"LANG=C.UTF-8", "TMPDIR=" + box.TemporaryFolder().string()},
                    std::nullopt,
                    user};
    command.inputFromTerminal = c.input == Input::kTerminal;
    command.inputClosed = c.input == Input::kClosed;

    const CommandResult r = RunCommand(command);

    // A run stuck on a pipe or on the terminal ends here, before its results are compared.
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitStatus, c.exitStatus);
    EXPECT_EQ(r.errors, Expand(c.errors));
    // Holds for every case: notes go to files, and the cases that read "-" fail before there are
    // any notes to print.
    EXPECT_EQ(r.out, "");
    std::set<std::string> created;
    for (const std::string& path : PathsBelow(decks))
      if (!before.contains(path)) created.insert(path);
    EXPECT_EQ(created, c.created);
    // The size check keeps begin() valid when a row gives a text but does not expect exactly one
    // file.
    if (c.notesText && c.created.size() == 1) {
      EXPECT_TRUE(SameBytes(ReadWholeFile(decks / *c.created.begin()), *c.notesText));
    }
    EXPECT_FALSE(box.ScratchLeft());
  }
}

// A deck behind a stub is read by every route, the libraries' too.
TEST(CommandEdgesTest, DeckBehindAStubOnEveryRoute) {
  for (const Route route : kAllRoutes) {
    SCOPED_TRACE(RouteName(route));
    Sandbox box(route);
    // The same 4096-byte stub as in the table, where the sandbox has no library. Here each route
    // gets a sandbox of its own, and all must give identical notes.
    const fs::path deck =
        box.Write("decks/stub.pptx", "MZ" + std::string(4094, '\x90') + GoodDeck());
    const RunResult r = box.Run({deck.string()});
    EXPECT_EQ(r.exitStatus, 0) << r.errors;
    EXPECT_TRUE(SameBytes(ReadWholeFile(deck.string() + ".txt"), GoodNotes()));
  }
}

}  // namespace
