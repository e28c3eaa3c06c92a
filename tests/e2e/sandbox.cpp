/*
 * Builds a throwaway folder tree for one end-to-end case and runs a private copy of the program in
 * it. The constructors lay out the program, an optional library and the temporary folder; cases
 * then add decks and start runs. Run, RunAtTerminal and RunTogether share ProgramCommand, which
 * settles the working folder, TMPDIR and the --archiver switch. ScratchLeft inspects what finished
 * runs left on disk.
 */
#include "sandbox.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace {

const char kProgramName[] = "orvindalmquessa";

// Sets mode 0755 whatever the source had, so a run under another user's identity (RunAs) can still
// read and execute the copy.
void CopyExecutable(const fs::path& from, const fs::path& to) {
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec);
}

}  // namespace

std::string RouteName(Route route) {
  switch (route) {
    case Route::InPlace: return "InPlace";
    case Route::SevenZip: return "SevenZip";
    case Route::UnZip: return "UnZip";
  }
  return "";
}

std::string ReportCaption(Route route) {
  switch (route) {
    case Route::InPlace: return "ZIP書庫";
    case Route::SevenZip: return "7-zip32.dll";
    case Route::UnZip: return "UNZIP32.DLL";
  }
  return "";
}

// The names must be spelled, case included, as the constructor names the copied libraries.
std::string ArchiverSwitch(Route route) {
  switch (route) {
    case Route::InPlace: return "";
    case Route::SevenZip: return "--archiver=7-zip32.dll";
    case Route::UnZip: return "--archiver=UNZIP32.DLL";
  }
  return "";
}

// Members are initialised in declaration order, so folder_ exists before root_ is taken from it.
// For a path ending in a slash, parent_path() only drops the slash: "/tmp/x/" gives "/tmp/x".
Sandbox::Sandbox(Libraries libraries, const std::string& programDir)
    : root_(fs::path(folder_.path()).parent_path()), programFolder_(root_ / programDir) {
  fs::create_directories(programFolder_);
  // The runs' temporary folder, open to any user like /tmp.
  fs::create_directories(TemporaryFolder());
  // Set explicitly because the umask trims a new folder's mode; the sticky bit keeps one user from
  // removing another's entries.
  fs::permissions(TemporaryFolder(), fs::perms::all | fs::perms::sticky_bit);
  CopyExecutable(E2E_PROGRAM, programFolder_ / kProgramName);
  if (libraries == Libraries::UnZip) CopyExecutable(E2E_UNZIP32, programFolder_ / "UNZIP32.DLL");
  if (libraries == Libraries::SevenZip)
    CopyExecutable(E2E_SEVENZIP32, programFolder_ / "7-zip32.dll");
}

Sandbox::Sandbox(Route route, const std::string& programDir)
    : Sandbox(route == Route::SevenZip ? Libraries::SevenZip
              : route == Route::UnZip  ? Libraries::UnZip
                                       : Libraries::None,
              programDir) {
  // The other constructor leaves this empty, so its runs get no --archiver even with a library
  // beside the program.
  archiverSwitch_ = ArchiverSwitch(route);
}

// The folder goes with `folder_`; a hostile archive may have left links
// behind, which its removal does not follow.
Sandbox::~Sandbox() = default;

fs::path Sandbox::CopyFixture(const std::string& fixture, const std::string& relative) const {
  fs::path to = root_ / relative;
  fs::create_directories(to.parent_path());
  fs::copy_file(FixturePath(fixture), to, fs::copy_options::overwrite_existing);
  return to;
}

fs::path Sandbox::Write(const std::string& relative, const std::string& bytes) const {
  fs::path to = root_ / relative;
  fs::create_directories(to.parent_path());
  // The unnamed stream is destroyed at the end of the statement, so the file is closed before a
  // run can open it.
  std::ofstream(to, std::ios::binary) << bytes;
  return to;
}

Command Sandbox::ProgramCommand(const std::vector<std::string>& args,
                                const std::optional<std::string>& input,
                                const std::optional<fs::path>& workingDir,
                                const std::vector<std::string>& environment) const {
  std::vector<std::string> env = environment;
  // A TMPDIR given by the case wins; ScratchLeft still looks in TemporaryFolder().
  if (std::none_of(env.begin(), env.end(),
                   [](const std::string& e) { return e.starts_with("TMPDIR="); }))
    env.push_back("TMPDIR=" + TemporaryFolder().string());
  std::vector<std::string> all;
  if (!archiverSwitch_.empty()) all.push_back(archiverSwitch_);
  all.insert(all.end(), args.begin(), args.end());
  return Command{
      programFolder_ / kProgramName, all, workingDir ? *workingDir : root_, env, input, runAs_};
}

RunResult Sandbox::Run(const std::vector<std::string>& args,
                       const std::optional<std::string>& input,
                       const std::optional<fs::path>& workingDir,
                       const std::vector<std::string>& environment) const {
  return RunCommand(ProgramCommand(args, input, workingDir, environment));
}

RunResult Sandbox::RunAtTerminal(const std::vector<std::string>& args, const std::string& typed,
                                 const std::optional<fs::path>& workingDir,
                                 const std::vector<std::string>& environment) const {
  Command command = ProgramCommand(args, typed, workingDir, environment);
  command.inputFromTerminal = true;
  return RunCommand(command);
}

std::vector<RunResult> Sandbox::RunTogether(
    const std::vector<std::vector<std::string>>& argsEach) const {
  std::vector<RunningCommand> started;
  // All runs start before the first wait; waiting in this loop would run them one after another.
  // Results keep the order of argsEach.
  for (const std::vector<std::string>& args : argsEach)
    started.push_back(StartCommand(ProgramCommand(args, std::nullopt, std::nullopt, {kJapanese})));
  std::vector<RunResult> results;
  for (const RunningCommand& running : started) results.push_back(WaitFor(running));
  return results;
}

bool Sandbox::ScratchLeft() const {
  // Nothing of a run in place may reach the temporary folder.
  if (archiverSwitch_.empty() && !fs::is_empty(TemporaryFolder())) return true;
  // Only direct children are checked, by name prefix, so other files left by a library run do not
  // count.
  for (const fs::path& folder : {programFolder_, TemporaryFolder()}) {
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().starts_with("temp_orvindalmquessa")) return true;
  }
  return false;
}

std::string FixturePath(const std::string& fixture) {
  return std::string(E2E_FIXTURES) + "/" + fixture;
}

std::vector<std::string> FixtureDecks() {
  std::vector<std::string> decks;
  const std::string suffix = ".pptx.expected.txt";
  for (const auto& entry : fs::directory_iterator(E2E_FIXTURES)) {
    std::string name = entry.path().filename().string();
    if (name.size() > suffix.size() && name.ends_with(suffix)) {
      // Keeps the ".pptx" (5 characters) of the 18-character suffix: "a.pptx.expected.txt" has 19,
      // and 19 - 18 + 5 = 6 gives "a.pptx".
      decks.push_back(name.substr(0, name.size() - suffix.size() + 5));
    }
  }
  std::sort(decks.begin(), decks.end());
  return decks;
}
