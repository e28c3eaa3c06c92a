// Where the scratch folder goes when the program folder is not the user's to
// write, and which existing folders are trusted as the user's private one.
#include "platform/posix/private_folder_posix.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/platform.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Under the runtime folder the name carries no user id; under the temporary folder it ends in the
// id (7 gives "orvindalmquessa-7"), so users who share that folder get different names.
TEST(PrivateFolderCandidates, RuntimeFolderFirstThenTheTemporaryFolder) {
  using List = std::vector<std::string>;
  // One input lacks the final slash and the other has it; both must come out with exactly one
  // separator.
  EXPECT_EQ(platform::posix::PrivateFolderCandidates("/run/user/7", "/var/tmp/", 7),
            (List{"/run/user/7/orvindalmquessa/", "/var/tmp/orvindalmquessa-7/"}));
  // Unset, empty or relative folders are passed over.
  EXPECT_EQ(platform::posix::PrivateFolderCandidates(nullptr, nullptr, 0),
            (List{"/tmp/orvindalmquessa-0/"}));
  EXPECT_EQ(platform::posix::PrivateFolderCandidates("", "", 5), (List{"/tmp/orvindalmquessa-5/"}));
  // A relative runtime folder drops out with nothing in its place, while a relative temporary
  // folder gives way to /tmp, so one candidate is left.
  EXPECT_EQ(platform::posix::PrivateFolderCandidates("run", "tmp", 5),
            (List{"/tmp/orvindalmquessa-5/"}));
}

// Uses lstat, so a link would answer for itself and not for its target. The zeroed struct makes a
// missing path give 0, which matches no expected mode.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode & 07777;
}

TEST(IsOrMadePrivateFolder, MakesAMissingFolderAndTrustsOnlyTheUsersOwn) {
  TempFolder root;
  const std::string r = root.path();
  fs::create_directory(r + "own");
  // Sets exactly 0700, since create_directory leaves a mode that depends on the umask.
  fs::permissions(r + "own", fs::perms::owner_all);
  fs::create_directory(r + "open");
  fs::permissions(r + "open", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  // The target passes on its own in the "own/" row, so a refusal here is due to the link. With its
  // final slash "link/" resolves to the target, even for lstat, so the link has to be looked at
  // without the slash.
  fs::create_directory_symlink(r + "own", r + "link");
  root.Write("file", "x");
  const struct {
    const char* name;
    bool trusted;
  } cases[] = {
      {"missing/", true}, {"own/", true},
      {"open/", false},                           // others may enter and leave things there
      {"link/", false},                           // a link, even to a private folder of the user's
      {"file/", false},   {"no/parent/", false},  // only the last level is made
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::posix::IsOrMadePrivateFolder(r + c.name), c.trusted);
  }
  // Read after the loop, because the "missing/" row is what makes this folder.
  EXPECT_EQ(ModeOf(r + "missing"), 0700u);
  EXPECT_EQ(ModeOf(r + "open"), 0750u);  // not widened or narrowed behind the user's back
}

TEST(IsOrMadePrivateFolder, AnotherUsersFolderIsNotTrusted) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  TempFolder root;
  const std::string folder = root.path() + "theirs";
  fs::create_directory(folder);
  // With mode 0700 the folder differs from the accepted "own/" by its owner alone.
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
  ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  EXPECT_FALSE(platform::posix::IsOrMadePrivateFolder(folder + "/"));
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // Keeps the name as a pointer, so the name must outlive the object. The old value is copied
  // before Set, as setenv may invalidate what getenv returned.
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(old_); }

 private:
  // No value means unset, which is distinct from an empty string.
  void Set(const std::optional<std::string>& value) {
    if (value)
      ::setenv(name_, value->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ScratchHome, ProgramFolderWhereWritableElseTheFirstPrivateFolderThatWorks) {
  TempFolder root;
  const std::string r = root.path();
  fs::create_directory(r + "run");
  fs::permissions(r + "run", fs::perms::owner_all, fs::perm_options::replace);
  fs::create_directory(r + "tmp");
  root.Write("not-a-folder", "x");
  const std::string unwritable = r + "missing-program-folder/";  // not writable for root either
  const std::string uid = std::to_string(::geteuid());
  // The rows share one tree and run in order, so what NoRuntimeFolder leaves in tmp is still there
  // for UnusableRuntimeFolder. In NothingUsable the answer is the program folder again, although
  // it cannot be written.
  const struct {
    const char* name;
    std::string programFolder;
    std::optional<std::string> runtimeDir, temporaryDir;
    std::string home;
  } cases[] = {
      {"WritableProgramFolder", r, r + "run", r + "tmp", r},
      {"RuntimeFolder", unwritable, r + "run", r + "tmp", r + "run/orvindalmquessa/"},
      {"NoRuntimeFolder", unwritable, std::nullopt, r + "tmp",
       r + "tmp/orvindalmquessa-" + uid + "/"},
      {"UnusableRuntimeFolder", unwritable, r + "not-a-folder", r + "tmp",
       r + "tmp/orvindalmquessa-" + uid + "/"},
      {"NothingUsable", unwritable, r + "not-a-folder", r + "not-a-folder", unwritable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both need names: an unnamed object would put the old value back at once, before ScratchHome
    // reads the variable.
    const ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtimeDir);
    const ScopedEnv temporary("TMPDIR", c.temporaryDir);
    EXPECT_EQ(platform::ScratchHome(c.programFolder), c.home);
  }
}

}  // namespace
