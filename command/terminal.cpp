#include "command/terminal.h"

#include <algorithm>
#include <cctype>

#include "command/control_escapes.h"
#include "command/user_language.h"

namespace command {
namespace {

using platform::kStandardError;
using platform::kStandardOutput;

bool IsYes(std::string answer) {
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  std::transform(answer.begin(), answer.end(), answer.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return answer == "y" || answer == "yes";
}

// Columns a character takes on a terminal: East Asian wide ones two.
unsigned ColumnsOf(char32_t c) {
  const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                    (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                    (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                    (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) ||
                    (c >= 0x20000 && c <= 0x3FFFD);
  return wide ? 2 : 1;
}

}  // namespace

std::string FitToColumns(const std::string& line, unsigned columns) {
  unsigned used = 0;
  std::size_t at = 0;
  while (at < line.size()) {
    const unsigned char lead = static_cast<unsigned char>(line[at]);
    std::size_t length = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC0 ? 2
                                        : 1;
    length = std::min(length, line.size() - at);
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (line[at + i] & 0x3F);
    const unsigned width = ColumnsOf(c);
    if (used + width > columns) break;
    used += width;
    at += length;
  }
  return line.substr(0, at);
}

std::string MessageLine(const UiText& text) { return EscapeControls(TerminalText(text)); }

std::vector<std::string> ReportLines(const UiText& text, const UiText& caption) {
  const std::string prefix =
      caption.empty() ? std::string() : EscapeControls(TerminalText(caption)) + ": ";
  std::string report = TerminalText(text);
  while (!report.empty() && (report.back() == '\n' || report.back() == '\r')) report.pop_back();
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = report.find('\n', start);
    std::string line =
        report.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(prefix + EscapeControls(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

Terminal::Terminal(std::string title, platform::StandardStreams& streams)
    : title_(std::move(title)),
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
  if (!subject.empty()) line += EscapeControls(TerminalText(subject)) + ": ";
  WriteLines(line + MessageLine(text) + "\n");
}

void Terminal::ShowReport(const UiText& subject, const UiText& text, const UiText& caption) const {
  std::string prefix = title_ + ": ";
  if (!subject.empty()) prefix += EscapeControls(TerminalText(subject)) + ": ";
  std::string lines;
  for (const std::string& line : ReportLines(text, caption)) lines += prefix + line + "\n";
  WriteLines(lines);
}

bool Terminal::Confirm(const UiText& question) const {
  WriteLines(title_ + ": " + EscapeControls(TerminalText(question)));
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
  if (width > 1) shown = FitToColumns(shown, width - 1);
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

Status Terminal::WriteOutput(const std::string& bytes) const {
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
