#include "command_run.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// An unlinked temporary file: the child writes into it, the parent reads it back.
int AnonymousFile() {
  std::string pattern = (fs::temp_directory_path() / "orv-out-XXXXXX").string();
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);  // dup2 gives the child its own
  if (fd < 0) throw std::runtime_error("mkostemp failed");
  unlink(pattern.c_str());
  return fd;
}

std::string ReadBack(int fd) {
  std::string content;
  char buffer[4096];
  lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) content.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  return content;
}

}  // namespace

std::optional<RunAsUser> Nobody() {
  const passwd* entry = getpwnam("nobody");
  if (entry == nullptr) return std::nullopt;
  return RunAsUser{entry->pw_uid, entry->pw_gid};
}

CommandResult RunCommand(const fs::path& program, const std::vector<std::string>& args,
                         const fs::path& workingDir, const std::vector<std::string>& environment,
                         const std::optional<RunAsUser>& user) {
  // Everything the child needs is prepared before fork.
  const std::string path = program.string();
  const std::string cwd = workingDir.string();
  std::vector<std::string> env = environment;
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
  }
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const int out = AnonymousFile();
  const int err = AnonymousFile();

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    if (in < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    if (user && (setgroups(0, nullptr) != 0 || setresgid(user->gid, user->gid, user->gid) != 0 ||
                 setresuid(user->uid, user->uid, user->uid) != 0))
      _exit(126);
    if (chdir(cwd.c_str()) != 0) _exit(126);
    execve(path.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  CommandResult result;
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.exitStatus = 128 + WTERMSIG(status);
  result.out = ReadBack(out);
  result.errors = ReadBack(err);
  return result;
}
