/*
 * Writes messages, reports and questions to standard error, reads yes-or-no answers from standard
 * input and keeps one progress line. Messages, reports and questions are escaped, joined into one
 * string and passed to WriteLines, which wipes a shown progress line before writing. That line's
 * presence is the state the methods share, mutable because they are const. For wraps the terminal
 * in a UserInterface that adds a fixed subject to messages and reports.
 */
#include "platform/posix/command/terminal_posix.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>

#include "platform/posix/command/interrupt_posix.h"
#include "platform/posix/user_language_posix.h"

namespace platform::posix {
namespace {

bool IsYes(std::string answer) {
  // One carriage return is dropped, so "Y\r" is a yes; spaces are kept, so " y" is a no.
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  std::transform(answer.begin(), answer.end(), answer.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return answer == "y" || answer == "yes";
}

// One line of standard input without its line end; false at its end before
// any byte, or when a signal came.
bool ReadAnswerLine(std::string& line) {
  bool any = false;
  for (;;) {
    char c;
    const ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR && PendingInterrupt() == 0) continue;
    // An answer cut off by the end of input still counts: "y" without a line end returns true. An
    // interruption discards what was read.
    if (n <= 0) return any && PendingInterrupt() == 0;
    any = true;
    if (c == '\n') return true;
    line += c;
  }
}

class SubjectUserInterface : public UserInterface {
 public:
  SubjectUserInterface(const Terminal& terminal, UiText subject)
      : terminal_(terminal), subject_(std::move(subject)) {}
  void ShowMessage(const UiText& text) override { terminal_.ShowMessage(subject_, text); }
  // The question is shown without the subject, since the terminal's Confirm takes none.
  bool Confirm(const UiText& question) override { return terminal_.Confirm(question); }
  void ShowReport(const UiText& text, const UiText& caption) override {
    terminal_.ShowReport(subject_, text, caption);
  }
  void ShowError(const UiText& text) override { terminal_.ShowMessage(subject_, text); }

 private:
  // Held by reference: the Terminal must outlive each interface that For returns.
  const Terminal& terminal_;
  UiText subject_;
};

}  // namespace

std::string EscapeControls(const std::string& bytes) {
  std::string shown;
  for (const char c : bytes) {
    // Compared as unsigned, because a signed char would make bytes from 0x80 up negative and so
    // escape them as controls. As it is, UTF-8 text passes unchanged.
    const unsigned char b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b != 0x7F) {
      shown += c;
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\r') {
      shown += "\\r";
    } else {
      // Room for the four characters of an escape such as "\x1b" and the closing zero.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", b);
      shown += escape;
    }
  }
  return shown;
}

bool WriteWhole(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing counts as failure, so the loop cannot spin on it.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

Terminal::Terminal(std::string title)
    : title_(std::move(title)), stderrIsTerminal_(::isatty(STDERR_FILENO) == 1) {}

void Terminal::WriteLines(const std::string& lines) const {
  ClearProgress();
  WriteWhole(STDERR_FILENO, lines);
}

void Terminal::ShowMessage(const UiText& subject, const UiText& text) const {
  std::string line = title_ + ": ";
  if (!subject.empty()) line += EscapeControls(TerminalText(subject)) + ": ";
  WriteLines(line + EscapeControls(TerminalText(text)) + "\n");
}

void Terminal::ShowReport(const UiText& subject, const UiText& text, const UiText& caption) const {
  std::string prefix = title_ + ": ";
  if (!subject.empty()) prefix += EscapeControls(TerminalText(subject)) + ": ";
  prefix += EscapeControls(TerminalText(caption)) + ": ";
  std::string report = TerminalText(text);
  while (!report.empty() && (report.back() == '\n' || report.back() == '\r')) report.pop_back();
  std::string lines;
  std::size_t start = 0;
  for (;;) {
    // For "a\r\nb", `end` is 2, the line "a\r" loses its carriage return, and the next search
    // starts at 3 and finds no line end, so "b" is the last line. An empty report still gives one
    // line, the prefix alone.
    std::size_t end = report.find('\n', start);
    std::string line =
        report.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines += prefix + EscapeControls(line) + "\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  WriteLines(lines);
}

bool Terminal::Confirm(const UiText& question) const {
  WriteLines(title_ + ": " + EscapeControls(TerminalText(question)));
  std::string answer;
  if (!ReadAnswerLine(answer)) {
    // No Enter was echoed to end the question's line, so the next message would otherwise run on
    // behind it.
    WriteWhole(STDERR_FILENO, "\n");
    return false;
  }
  return IsYes(answer);
}

void Terminal::ShowProgress(const std::string& line) const {
  // Nothing is marked as shown either, so ClearProgress writes no escape sequences into a
  // redirected stream.
  if (!stderrIsTerminal_) return;
  // Erased to the end of the line, so that a shorter line leaves nothing of
  // a longer one.
  WriteWhole(STDERR_FILENO, "\r" + EscapeControls(line) + "\x1b[K");
  progressShown_ = true;
}

void Terminal::ClearProgress() const {
  if (!progressShown_) return;
  WriteWhole(STDERR_FILENO, "\r\x1b[K");
  progressShown_ = false;
}

std::unique_ptr<UserInterface> Terminal::For(const UiText& subject) const {
  return std::make_unique<SubjectUserInterface>(*this, subject);
}

}  // namespace platform::posix
