/*
 * Starts a program in a child process with chosen streams, user and environment, and collects its
 * exit status and output. StartCommand opens temporary files or pseudo-terminals, forks and passes
 * the parent's descriptors on in a RunningCommand; WaitFor polls that child, then reads the output
 * back and closes the descriptors, so it must run once for each start. Output that does not go to
 * a terminal goes to files rather than pipes, so a talkative child does not block while nobody
 * reads.
 */
#include "command_run.h"

#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace {

// An unlinked temporary file: the child reads or writes it, the parent
// writes or reads it back.
int AnonymousFile() {
  std::string pattern = (fs::temp_directory_path() / "orv-out-XXXXXX").string();
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);  // dup2 gives the child its own
  if (fd < 0) throw std::runtime_error("mkostemp failed");
  // The file lives on without a name until the last descriptor to it closes, so there is nothing
  // to clean up afterwards.
  unlink(pattern.c_str());
  return fd;
}

int InputFile(const std::optional<std::string>& input) {
  if (!input) return open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int fd = AnonymousFile();
  if (write(fd, input->data(), input->size()) != static_cast<ssize_t>(input->size()))
    throw std::runtime_error("cannot write standard input");
  // The child's duplicate shares this offset, which the write left at the end; without the rewind
  // the child would read end of file at once.
  lseek(fd, 0, SEEK_SET);
  return fd;
}

std::string ReadBack(int fd) {
  std::string content;
  char buffer[4096];
  lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
    content.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  return content;
}

}  // namespace

std::optional<RunAsUser> Nobody() {
  const passwd* entry = getpwnam("nobody");
  if (entry == nullptr) return std::nullopt;
  return RunAsUser{entry->pw_uid, entry->pw_gid};
}

RunningCommand StartCommand(const Command& command) {
  // Everything the child needs is prepared before fork.
  const std::string path = command.program.string();
  const std::string cwd = command.workingDir.string();
  std::vector<std::string> env = command.environment;
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
  }
  // argv and envp borrow the characters of path, command.args and env, so none of these may change
  // before execve; env is complete before its pointers are taken.
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& a : command.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  RunningCommand running{-1, AnonymousFile(), AnonymousFile()};
  int in = -1;
  if (command.inputFromTerminal) {
    int typed = -1;
    termios settings{};
    // Raw mode has no echo, so typed keys do not come back; line input and the turning of CR into
    // newline are then switched on again.
    cfmakeraw(&settings);
    settings.c_lflag |= ICANON;  // line by line, as typed
    settings.c_iflag |= ICRNL;
    settings.c_cc[VEOF] = 4;  // Ctrl-D
    if (openpty(&typed, &in, nullptr, &settings, nullptr) != 0)
      throw std::runtime_error("openpty failed");
    fcntl(typed, F_SETFD, FD_CLOEXEC);
    fcntl(in, F_SETFD, FD_CLOEXEC);
    const std::string keys = command.input.value_or("");
    if (write(typed, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
      throw std::runtime_error("cannot type on the terminal");
    // Kept open until WaitFor: closing this side earlier would hang up the terminal before the
    // child has read its input.
    running.terminal = typed;
  } else if (!command.inputClosed) {
    in = InputFile(command.input);
  }
  int shown = -1;
  if (command.outputTerminalColumns > 0) {
    termios settings{};
    cfmakeraw(&settings);  // bytes as written, no line end translation
    winsize size{};
    size.ws_row = 24;
    size.ws_col = command.outputTerminalColumns;
    if (openpty(&running.outputTerminal, &shown, nullptr, &settings, &size) != 0)
      throw std::runtime_error("openpty failed");
    fcntl(running.outputTerminal, F_SETFD, FD_CLOEXEC);
    // Lets DrainTerminal return when nothing is waiting, so WaitFor can go on to check the child
    // and the deadline.
    fcntl(running.outputTerminal, F_SETFL, O_NONBLOCK);
    fcntl(shown, F_SETFD, FD_CLOEXEC);
  }
  const std::optional<RunAsUser>& user = command.user;

  running.pid = fork();
  if (running.pid < 0) throw std::runtime_error("fork failed");
  if (running.pid == 0) {
    const int out = shown >= 0 ? shown : running.out;
    const int errors = shown >= 0 ? shown : running.errors;
    // Failed preparations end in 126 and a failed execve in 127; _exit keeps the child from
    // running the parent's exit handlers.
    if (command.inputClosed ? close(0) != 0 : (in < 0 || dup2(in, 0) < 0)) _exit(126);
    if (dup2(out, 1) < 0 || dup2(errors, 2) < 0) _exit(126);
    // The user id goes last: once root is given up, the process may no longer change its groups.
    if (user && (setgroups(0, nullptr) != 0 || setresgid(user->gid, user->gid, user->gid) != 0 ||
                 setresuid(user->uid, user->uid, user->uid) != 0))
      _exit(126);
    if (chdir(cwd.c_str()) != 0) _exit(126);
    execve(path.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  if (in >= 0) close(in);
  if (shown >= 0) close(shown);
  return running;
}

namespace {

// What the terminal has shown so far; read as it comes, so that a full
// terminal never holds the program up.
void DrainTerminal(int fd, std::string& shown) {
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
    shown.append(buffer, static_cast<std::size_t>(n));
}

}  // namespace

CommandResult WaitFor(const RunningCommand& running, std::chrono::seconds timeout) {
  CommandResult result;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string shown;
  for (;;) {
    if (running.outputTerminal >= 0) DrainTerminal(running.outputTerminal, shown);
    const pid_t done = waitpid(running.pid, &status, WNOHANG);
    if (done == running.pid) break;
    if (done < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
    if (std::chrono::steady_clock::now() > deadline) {
      kill(running.pid, SIGKILL);
      // SIGKILL cannot be caught, so this wait may block; it reaps the child, whose status then
      // normally gives 128 + 9 = 137.
      waitpid(running.pid, &status, 0);
      result.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.exitStatus = 128 + WTERMSIG(status);
  if (running.terminal >= 0) close(running.terminal);
  result.out = ReadBack(running.out);
  result.errors = ReadBack(running.errors);
  if (running.outputTerminal >= 0) {
    // Picks up what the child wrote between the loop's last drain and its exit, so it must come
    // before the close.
    DrainTerminal(running.outputTerminal, shown);
    close(running.outputTerminal);
    result.errors = shown;
  }
  return result;
}
