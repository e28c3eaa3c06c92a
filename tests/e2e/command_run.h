// Runs a program as a shell would, keeping both of its outputs, and
// optionally as another user (the tests run as root; a system-wide install
// is met by users who are not). Several may run at once.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

struct CommandResult {
  int exitStatus = -1;  // 128 + signal number when killed by a signal
  std::string out;      // standard output
  std::string errors;   // standard error
  bool timedOut = false;
};

struct RunAsUser {
  uid_t uid;
  gid_t gid;
};

// The user "nobody", or nullopt when the system has none.
std::optional<RunAsUser> Nobody();

struct Command {
  fs::path program;
  std::vector<std::string> args;
  fs::path workingDir;
  // The whole environment; the sanitizers' options pass through besides.
  std::vector<std::string> environment;
  std::optional<std::string> input;  // standard input; /dev/null when not given
  std::optional<RunAsUser> user;
  // Standard input is a terminal that types `input`, as a user at the
  // keyboard would.
  bool inputFromTerminal = false;
  // Standard input is closed, as by `<&-`.
  bool inputClosed = false;
  // Standard output and error are one terminal this many columns wide, as
  // in an interactive shell; what it shows comes back in `errors`.
  unsigned short outputTerminalColumns = 0;
};

// A started command, to be waited for once.
struct RunningCommand {
  pid_t pid = -1;
  int out = -1;
  int errors = -1;
  int terminal = -1;        // the terminal's other side, when input comes from one
  int outputTerminal = -1;  // the other side of the terminal the output goes to
};

RunningCommand StartCommand(const Command& command);
// Waits for it; past `timeout` it is killed and the result says so. The
// default is generous: the largest fixture under the sanitizers stays well
// below it.
CommandResult WaitFor(const RunningCommand& running,
                      std::chrono::seconds timeout = std::chrono::seconds(180));

inline CommandResult RunCommand(const Command& command) { return WaitFor(StartCommand(command)); }

// As above, with standard input from /dev/null.
inline CommandResult RunCommand(const fs::path& program, const std::vector<std::string>& args,
                                const fs::path& workingDir,
                                const std::vector<std::string>& environment,
                                const std::optional<RunAsUser>& user = std::nullopt) {
  return RunCommand(Command{program, args, workingDir, environment, std::nullopt, user});
}
