#include "command/terminal.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "command/signals.h"
#include "messages/control_escapes.h"
#include "messages/fit_to_columns.h"
#include "messages/message_lines.h"
#include "messages/terminal_text.h"

namespace command {

using messages::EscapeControls;
using messages::TerminalText;

namespace {

bool IsYes(std::string answer) {
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  std::transform(answer.begin(), answer.end(), answer.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return answer == "y" || answer == "yes";
}

}  // namespace

Terminal::Terminal(std::string title, System& system)
    : title_(std::move(title)),
      system_(system),
      stderrIsTerminal_(system.IsTerminal(STDERR_FILENO)),
      stdoutIsPipe_(system.IsPipe(STDOUT_FILENO)) {}

void Terminal::WriteLines(const std::string& lines) const {
  std::lock_guard<std::mutex> lock(mutex_);
  ClearProgressLocked();
  system_.WriteAll(STDERR_FILENO, lines);
}

void Terminal::ShowMessage(const UiText& subject, const UiText& text) const {
  std::string line = title_ + ": ";
  if (!subject.empty()) line += EscapeControls(TerminalText(subject)) + ": ";
  WriteLines(line + messages::MessageLine(text) + "\n");
}

void Terminal::ShowReport(const UiText& subject, const UiText& text, const UiText& caption) const {
  std::string prefix = title_ + ": ";
  if (!subject.empty()) prefix += EscapeControls(TerminalText(subject)) + ": ";
  std::string lines;
  for (const std::string& line : messages::ReportLines(text, caption))
    lines += prefix + line + "\n";
  WriteLines(lines);
}

bool Terminal::Confirm(const UiText& question) const {
  WriteLines(title_ + ": " + EscapeControls(TerminalText(question)));
  std::string answer;
  if (!system_.ReadLine(answer)) {
    system_.WriteAll(STDERR_FILENO, "\n");
    return false;
  }
  return IsYes(answer);
}

void Terminal::ShowProgress(const std::string& line) const {
  if (!stderrIsTerminal_) return;
  const unsigned width = system_.TerminalWidth(STDERR_FILENO);
  // One column short of the width: a line that fills it would wrap on some
  // terminals and leave itself behind when cleared.
  std::string shown = EscapeControls(line);
  if (width > 1) shown = messages::FitToColumns(shown, width - 1);
  std::lock_guard<std::mutex> lock(mutex_);
  // Erased to the end of the line, so that a shorter line leaves nothing of
  // a longer one.
  system_.WriteAll(STDERR_FILENO, "\r" + shown + "\x1b[K");
  progressShown_ = true;
}

void Terminal::ClearProgressLocked() const {
  if (!progressShown_) return;
  system_.WriteAll(STDERR_FILENO, "\r\x1b[K");
  progressShown_ = false;
}

void Terminal::ClearProgress() const {
  std::lock_guard<std::mutex> lock(mutex_);
  ClearProgressLocked();
}

Status Terminal::WriteOutput(const std::string& bytes) const {
  {
    // Notes on the same terminal must not start at the progress line's end.
    std::lock_guard<std::mutex> lock(mutex_);
    ClearProgressLocked();
  }
  if (!stdoutIsPipe_) return system_.WriteAll(STDOUT_FILENO, bytes);
  // A reader that stops reading must not hold the run past a signal: the
  // pipe is written a pipe's buffer at a time, each after a wait for room.
  for (std::size_t done = 0; done < bytes.size();) {
    if (!WaitFor(STDOUT_FILENO, POLLOUT)) return Status::Error(EINTR);
    const std::size_t chunk = std::min<std::size_t>(PIPE_BUF, bytes.size() - done);
    if (const Status status = system_.WriteAll(STDOUT_FILENO, {bytes.data() + done, chunk});
        !status.ok())
      return status;
    done += chunk;
  }
  return Status::Ok();
}

}  // namespace command
