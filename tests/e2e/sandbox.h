// A fresh temporary folder holding a copy of the program and the archiver
// libraries a case wants beside it, and a way to run that copy as a user
// would: given arguments, a UTF-8 locale, an answer on standard input.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "command_run.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

// How a run reads its decks: in place, straight from the archive (the
// default), or unpacked by one of the archiver libraries, which lies beside
// the program and is named with --archiver.
enum class Route { InPlace, SevenZip, UnZip };
inline constexpr Route kAllRoutes[] = {Route::InPlace, Route::SevenZip, Route::UnZip};
std::string RouteName(Route route);
inline void PrintTo(Route route, std::ostream* os) { *os << RouteName(route); }
// Caption of the reports of a route about a deck's archive.
std::string ReportCaption(Route route);
// The switch that chooses the route; empty for reading in place.
std::string ArchiverSwitch(Route route);

using RunResult = CommandResult;

// A Japanese UTF-8 locale; the messages come as the program's own texts
// whether or not the system has the locale.
inline const std::string kJapanese = "LANG=ja_JP.UTF-8";

class Sandbox {
 public:
  enum class Libraries { None, UnZip, SevenZip };

  // `programDir` is the program folder's name below the sandbox root.
  explicit Sandbox(Libraries libraries, const std::string& programDir = "prog");
  // The route's library beside the program, and every run passes the
  // route's --archiver before its own arguments.
  explicit Sandbox(Route route, const std::string& programDir = "prog");
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const fs::path& root() const { return root_; }
  const fs::path& programFolder() const { return programFolder_; }
  // The runs' TMPDIR, unless a case sets its own.
  fs::path TemporaryFolder() const { return root_ / "tmp"; }
  // True when a scratch folder of a run is left in the program folder or
  // the temporary folder; for a run in place, when the temporary folder
  // holds anything at all.
  bool ScratchLeft() const;

  // Copies a committed fixture deck to root/relative.
  fs::path CopyFixture(const std::string& fixture, const std::string& relative) const;
  // Writes bytes to root/relative, creating parent folders.
  fs::path Write(const std::string& relative, const std::string& bytes) const;

  // Runs the program copy with only `environment` and TMPDIR (the
  // sanitizers' options pass through; the default is a Japanese locale, whose messages are the
  // program's own texts). Standard input is `input` when given, else /dev/null.
  // `workingDir` defaults to the sandbox root.
  RunResult Run(const std::vector<std::string>& args,
                const std::optional<std::string>& input = std::nullopt,
                const std::optional<fs::path>& workingDir = std::nullopt,
                const std::vector<std::string>& environment = {kJapanese}) const;
  // As Run, with standard input a terminal on which `typed` is typed.
  RunResult RunAtTerminal(const std::vector<std::string>& args, const std::string& typed,
                          const std::optional<fs::path>& workingDir = std::nullopt,
                          const std::vector<std::string>& environment = {kJapanese}) const;
  // Starts one run per argument list at once, as a user dropping decks in
  // quick succession would, and waits for them all.
  std::vector<RunResult> RunTogether(const std::vector<std::vector<std::string>>& argsEach) const;

  // Later runs take this user's identity (the tests run as root, for whom no
  // permission is ever refused).
  void RunAs(RunAsUser user) { runAs_ = user; }

 private:
  Command ProgramCommand(const std::vector<std::string>& args,
                         const std::optional<std::string>& input,
                         const std::optional<fs::path>& workingDir,
                         const std::vector<std::string>& environment) const;

  TempFolder folder_;
  fs::path root_;
  fs::path programFolder_;
  std::optional<RunAsUser> runAs_;
  std::string archiverSwitch_;
};

std::string FixturePath(const std::string& fixture);
// Fixture decks that come with an expected output, by file name.
std::vector<std::string> FixtureDecks();
