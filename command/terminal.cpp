#include "command/terminal.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "command/control_escapes.h"
#include "command/signals.h"
#include "command/user_language.h"
#include "common/utf8.h"

namespace command {
namespace {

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
  const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
  unsigned used = 0;
  std::size_t at = 0;
  while (at < line.size()) {
    const utf8::Sequence sequence = utf8::Decode(line, at);
    std::size_t length = sequence.length;
    char32_t c = sequence.codePoint;
    if (!sequence.valid) {
      // Bytes that are no character are taken as their lead byte says, cut
      // at the end: a stray continuation byte alone, 0xF8 to 0xFF as four.
      const unsigned char lead = bytes[at];
      length = lead < 0xC0 ? 1 : lead >= 0xF8 ? 4 : utf8::LengthByLead(lead);
      length = std::min(length, line.size() - at);
      c = utf8::ValueByLead(lead, length, bytes + at + 1);
    }
    const unsigned width = ColumnsOf(c);
    if (used + width > columns) break;
    used += width;
    at += length;
  }
  return line.substr(0, at);
}

std::string MessageLine(const UiText& text, const platform::CodePage& codePage) {
  return EscapeControls(TerminalText(text, codePage));
}

std::vector<std::string> ReportLines(const UiText& text, const UiText& caption,
                                     const platform::CodePage& codePage) {
  const std::string prefix =
      caption.empty() ? std::string() : EscapeControls(TerminalText(caption, codePage)) + ": ";
  std::string report = TerminalText(text, codePage);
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

Terminal::Terminal(std::string title, const platform::CodePage& codePage, System& system)
    : title_(std::move(title)),
      codePage_(codePage),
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
  if (!subject.empty()) line += EscapeControls(TerminalText(subject, codePage_)) + ": ";
  WriteLines(line + MessageLine(text, codePage_) + "\n");
}

void Terminal::ShowReport(const UiText& subject, const UiText& text, const UiText& caption) const {
  std::string prefix = title_ + ": ";
  if (!subject.empty()) prefix += EscapeControls(TerminalText(subject, codePage_)) + ": ";
  std::string lines;
  for (const std::string& line : ReportLines(text, caption, codePage_))
    lines += prefix + line + "\n";
  WriteLines(lines);
}

bool Terminal::Confirm(const UiText& question) const {
  WriteLines(title_ + ": " + EscapeControls(TerminalText(question, codePage_)));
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
  if (width > 1) shown = FitToColumns(shown, width - 1);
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
