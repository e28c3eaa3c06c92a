// A system-wide install as its users meet it: `cmake --install` into a fresh
// prefix, then the installed program run by a user who cannot write its
// folder. Decks are read in place; with --archiver the scratch folder goes
// to the user's temporary folder, and the archiver libraries are found
// under the prefix.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "checks.h"
#include "command_run.h"
#include "messages.h"
#include "sandbox.h"
#include "support/temp_folder.h"

namespace {

// A folder that every user may pass through, removed afterwards.
class InstallRoot {
 public:
  InstallRoot() : path_(fs::path(folder_.path()).parent_path()) {
    fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  }
  const fs::path& path() const { return path_; }

 private:
  TempFolder folder_;
  fs::path path_;
};

// A folder of `owner`'s with the given mode, as a login would provide.
fs::path MakeFolder(const fs::path& path, fs::perms mode, std::optional<RunAsUser> owner) {
  fs::create_directory(path);
  fs::permissions(path, mode, fs::perm_options::replace);
  if (owner && ::chown(path.c_str(), owner->uid, owner->gid) != 0)
    throw std::runtime_error("chown failed");
  return path;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(InstallTest, InstalledProgramServesAUserWhoCannotWriteItsFolder) {
  InstallRoot root;
  const fs::path prefix = root.path() / "prefix";
  const std::string install = "'" E2E_CMAKE "' --install '" E2E_BUILD_DIR "' --prefix '" +
                              prefix.string() + "' >'" + (root.path() / "install.log").string() +
                              "' 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0) << ReadWholeFile(root.path() / "install.log");
  const fs::path program = prefix / "bin/orvindalmquessa";
  ASSERT_TRUE(fs::is_regular_file(program));
  EXPECT_EQ(Names(prefix / "lib/orvindalmquessa"),
            (std::vector<std::string>{"7-zip32.dll", "UNZIP32.DLL"}));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/man/man1/orvindalmquessa.1.gz"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/bash-completion/completions/orvindalmquessa"));
  // The English texts are built into the program: no catalogue to install.
  EXPECT_FALSE(fs::exists(prefix / "share/locale"));

  // Root may write anywhere: the case runs as nobody. Anyone else runs as
  // themselves, with their own bin folder closed to writing.
  std::optional<RunAsUser> user;
  if (::geteuid() == 0) {
    user = Nobody();
    if (!user) GTEST_SKIP() << "no user nobody to run as";
  } else {
    fs::permissions(prefix / "bin", fs::perms::owner_write, fs::perm_options::remove);
  }
  const fs::path temporary =
      MakeFolder(root.path() / "tmp", fs::perms::all | fs::perms::sticky_bit, std::nullopt);

  // Read in place, nothing goes to TMPDIR, usable or not. With --archiver
  // the scratch folder goes into TMPDIR, or /tmp when that cannot take it,
  // never into the program's folder, and is gone again after the run; the
  // library is the one in PREFIX/lib/orvindalmquessa, the installed
  // program's system folder.
  const std::string nowhere = (root.path() / "nowhere").string();
  const std::string warning =
      msg::Line("TMPDIR=" + nowhere, "No such file or directory (using /tmp)");
  const struct {
    const char* name;
    std::string tmpdir;
    std::vector<std::string> switches;
    std::string warning;
  } cases[] = {
      {"InPlace", temporary.string(), {}, ""},
      {"InPlaceMissingTemporaryFolder", nowhere, {}, ""},
      {"SevenZip", temporary.string(), {"--archiver=7-zip32.dll"}, ""},
      {"UnZipMissingTemporaryFolder", nowhere, {"--archiver=UNZIP32.DLL"}, warning},
  };
  fs::path decks;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    decks = MakeFolder(root.path() / c.name, fs::perms::owner_all, user);
    fs::copy_file(FixturePath("powerpoint-style.pptx"), decks / "talk.pptx");
    std::vector<std::string> args = c.switches;
    args.push_back("talk.pptx");

    const CommandResult r =
        RunCommand(program, args, decks, {"TMPDIR=" + c.tmpdir, "LANG=C.UTF-8"}, user);

    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.errors, c.warning);
    EXPECT_TRUE(SameBytes(ReadWholeFile(decks / "talk.pptx.txt"),
                          ReadWholeFile(FixturePath("powerpoint-style.pptx.expected.txt"))));
    EXPECT_EQ(Names(temporary), std::vector<std::string>{});
    EXPECT_EQ(Names(prefix / "bin"), std::vector<std::string>{"orvindalmquessa"});
  }

  // English outside a Japanese locale.
  std::ofstream(decks / "notes.doc") << "not a deck";
  const CommandResult english = RunCommand(program, {"notes.doc"}, decks, {"LANG=C.UTF-8"}, user);
  EXPECT_EQ(english.errors, msg::Line("notes.doc", msg::en::kRejected));
}

}  // namespace
