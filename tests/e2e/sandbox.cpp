#include "sandbox.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {

const char kProgramName[] = "orvindalmquessa";
// Generous: the largest fixture under the sanitizers stays well below this.
constexpr std::chrono::seconds kRunTimeout{180};

void CopyExecutable(const fs::path& from, const fs::path& to) {
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec);
}

}  // namespace

std::string RouteName(Route route) { return route == Route::SevenZip ? "SevenZip" : "UnZip"; }

std::string ReportCaption(Route route) {
  return route == Route::SevenZip ? "7-zip32.dllより" : "Zip32.dllからの情報";
}

Sandbox::Sandbox(Libraries libraries, const std::string& programDir)
    : root_(fs::path(folder_.path()).parent_path()), programFolder_(root_ / programDir) {
  fs::create_directories(programFolder_);
  CopyExecutable(E2E_PROGRAM, programFolder_ / kProgramName);
  if (libraries == Libraries::UnZip) CopyExecutable(E2E_UNZIP32, programFolder_ / "UNZIP32.DLL");
  if (libraries == Libraries::SevenZip) CopyExecutable(E2E_SEVENZIP32, programFolder_ / "7-zip32.dll");
}

Sandbox::Sandbox(Route route, const std::string& programDir)
    : Sandbox(route == Route::SevenZip ? Libraries::SevenZip : Libraries::UnZip, programDir) {}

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
  std::ofstream(to, std::ios::binary) << bytes;
  return to;
}

RunResult Sandbox::Run(const std::vector<std::string>& args, const std::optional<std::string>& input,
                       const std::optional<fs::path>& workingDir,
                       const std::vector<std::string>& environment) const {
  return Wait(Start(args, input, workingDir, environment, ""));
}

std::vector<RunResult> Sandbox::RunTogether(
    const std::vector<std::vector<std::string>>& argsEach) const {
  std::vector<Started> started;
  for (std::size_t i = 0; i < argsEach.size(); ++i)
    started.push_back(
        Start(argsEach[i], std::nullopt, std::nullopt, {"LANG=C.UTF-8"}, std::to_string(i)));
  std::vector<RunResult> results;
  for (const Started& s : started) results.push_back(Wait(s));
  return results;
}

Sandbox::Started Sandbox::Start(const std::vector<std::string>& args,
                                const std::optional<std::string>& input,
                                const std::optional<fs::path>& workingDir,
                                const std::vector<std::string>& environment,
                                const std::string& tag) const {
  // Everything the child needs is prepared before fork: it only opens,
  // duplicates and executes.
  const std::string program = (programFolder_ / kProgramName).string();
  const std::string inputPath = input ? (root_ / (".stdin" + tag)).string() : std::string("/dev/null");
  if (input) std::ofstream(inputPath, std::ios::binary) << *input;
  const std::string errorsPath = (root_ / (".stderr" + tag)).string();
  const std::string cwd = (workingDir ? *workingDir : root_).string();

  std::vector<std::string> env = environment;
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
  }
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const auto runAs = runAs_;

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int in = open(inputPath.c_str(), O_RDONLY);
    int out = open("/dev/null", O_WRONLY);
    int err = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || chdir(cwd.c_str()) != 0) _exit(126);
    if (runAs && (setgroups(0, nullptr) != 0 || setgid(runAs->second) != 0 ||
                  setuid(runAs->first) != 0))
      _exit(125);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  return {pid, errorsPath};
}

RunResult Sandbox::Wait(const Started& started) {
  RunResult result;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + kRunTimeout;
  while (waitpid(started.pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(started.pid, SIGKILL);
      waitpid(started.pid, &status, 0);
      result.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.exitStatus = 128 + WTERMSIG(status);
  result.errors = ReadWholeFile(started.errorsPath);
  return result;
}

std::string FixturePath(const std::string& fixture) { return std::string(E2E_FIXTURES) + "/" + fixture; }

std::vector<std::string> FixtureDecks() {
  std::vector<std::string> decks;
  const std::string suffix = ".pptx.expected.txt";
  for (const auto& entry : fs::directory_iterator(E2E_FIXTURES)) {
    std::string name = entry.path().filename().string();
    if (name.size() > suffix.size() && name.ends_with(suffix)) {
      decks.push_back(name.substr(0, name.size() - suffix.size() + 5));
    }
  }
  std::sort(decks.begin(), decks.end());
  return decks;
}

std::optional<fs::path> SystemSevenZip() {
  for (const char* folder : {"/usr/lib/orvindalmquessa/", "/usr/local/lib/orvindalmquessa/"}) {
    fs::path p = fs::path(folder) / "7-zip32.dll";
    if (fs::is_regular_file(p)) return p;
  }
  return std::nullopt;
}
