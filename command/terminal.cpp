#include "command/terminal.h"

#include <algorithm>
#include <cctype>

#include "messages/control_escapes.h"
#include "messages/fit_to_columns.h"
#include "messages/message_lines.h"
#include "messages/terminal_text.h"

namespace command {

using messages::EscapeControls;
using messages::TerminalText;

namespace {

using platform::kStandardError;
using platform::kStandardOutput;

bool IsYes(std::string answer) {
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  std::transform(answer.begin(), answer.end(), answer.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return answer == "y" || answer == "yes";
}

}  // namespace

Terminal::Terminal(std::string title, const platform::CodePage& codePage,
                   platform::StandardStreams& streams)
    : title_(std::move(title)),
      codePage_(codePage),
      streams_(streams),
      stderrIsTerminal_(streams.IsTerminal(kStandardError)),
      stdoutIsPipe_(streams.IsPipe(kStandardOutput)) {}

void Terminal::WriteLines(const std::string& lines) const {
  std::lock_guard<std::mutex> lock(mutex_);
  ClearProgressLocked();
  streams_.WriteAll(kStandardError, lines);
}

void Terminal::ShowMessage(const UiText& subject, const UiText& text) const {
  std::string line = title_ + ": ";
  if (!subject.empty()) line += EscapeControls(TerminalText(subject, codePage_)) + ": ";
  WriteLines(line + messages::MessageLine(text, codePage_) + "\n");
}

void Terminal::ShowReport(const UiText& subject, const UiText& text, const UiText& caption) const {
  std::string prefix = title_ + ": ";
  if (!subject.empty()) prefix += EscapeControls(TerminalText(subject, codePage_)) + ": ";
  std::string lines;
  for (const std::string& line : messages::ReportLines(text, caption, codePage_))
    lines += prefix + line + "\n";
  WriteLines(lines);
}

bool Terminal::Confirm(const UiText& question) const {
  WriteLines(title_ + ": " + EscapeControls(TerminalText(question, codePage_)));
  const Result<std::optional<std::string>> answer = streams_.ReadLine();
  if (!answer.ok() || !answer.value) {
    streams_.WriteAll(kStandardError, "\n");
    return false;
  }
  return IsYes(*answer.value);
}

void Terminal::ShowProgress(const std::string& line) const {
  if (!stderrIsTerminal_) return;
  const unsigned width = streams_.TerminalWidth(kStandardError);
  // One column short of the width: a line that fills it would wrap on some
  // terminals and leave itself behind when cleared.
  std::string shown = EscapeControls(line);
  if (width > 1) shown = messages::FitToColumns(shown, width - 1);
  std::lock_guard<std::mutex> lock(mutex_);
  // Erased to the end of the line, so that a shorter line leaves nothing of
  // a longer one.
  streams_.WriteAll(kStandardError, "\r" + shown + "\x1b[K");
  progressShown_ = true;
}

void Terminal::ClearProgressLocked() const {
  if (!progressShown_) return;
  streams_.WriteAll(kStandardError, "\r\x1b[K");
  progressShown_ = false;
}

void Terminal::ClearProgress() const {
  std::lock_guard<std::mutex> lock(mutex_);
  ClearProgressLocked();
}

Status Terminal::WriteOutput(std::string_view bytes) const {
  {
    // Notes on the same terminal must not start at the progress line's end.
    std::lock_guard<std::mutex> lock(mutex_);
    ClearProgressLocked();
  }
  // A reader that stops reading must not hold the run past a signal.
  return stdoutIsPipe_ ? streams_.WriteWhenReady(kStandardOutput, bytes)
                       : streams_.WriteAll(kStandardOutput, bytes);
}

}  // namespace command
