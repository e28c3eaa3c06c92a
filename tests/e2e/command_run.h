// Runs a program as a shell would, keeping both of its outputs, and
// optionally as another user (the tests run as root; a system-wide install
// is met by users who are not).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

struct CommandResult {
  int exitStatus = -1;  // 128 + signal number when killed by a signal
  std::string out;      // standard output
  std::string errors;   // standard error
};

struct RunAsUser {
  uid_t uid;
  gid_t gid;
};

// The user "nobody", or nullopt when the system has none.
std::optional<RunAsUser> Nobody();

// Runs `program` with `args` in `workingDir`, with only `environment` (the
// sanitizers' options pass through) and standard input from /dev/null.
CommandResult RunCommand(const fs::path& program, const std::vector<std::string>& args,
                         const fs::path& workingDir, const std::vector<std::string>& environment,
                         const std::optional<RunAsUser>& user = std::nullopt);
