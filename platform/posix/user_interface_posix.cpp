#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iostream>
#include <string>

#include "platform/platform.h"
#include "platform/posix/terminal_posix.h"
#include "platform/posix/user_language_posix.h"

namespace platform {
namespace posix {
namespace {

bool IsOkAnswer(std::string answer) {
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  std::transform(answer.begin(), answer.end(), answer.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return answer.empty() || answer == "ok" || answer == "y" || answer == "yes";
}

class SubjectUserInterface : public UserInterface {
 public:
  SubjectUserInterface(const Terminal& terminal, UiText subject)
      : terminal_(terminal), subject_(std::move(subject)) {}
  void ShowMessage(const UiText& text) override { terminal_.ShowMessage(subject_, text); }
  bool Confirm(const UiText& question) override { return terminal_.Confirm(question); }
  void ShowReport(const UiText& text, const UiText& caption) override {
    terminal_.ShowReport(subject_, text, caption);
  }
  void ShowError(const UiText& text) override { terminal_.ShowMessage(subject_, text); }

 private:
  const Terminal& terminal_;
  UiText subject_;
};

// Owns the terminal of a user interface without a subject.
class TerminalUserInterface : public SubjectUserInterface {
 public:
  explicit TerminalUserInterface(std::unique_ptr<Terminal> terminal)
      : SubjectUserInterface(*terminal, UiText()), owned_(std::move(terminal)) {}

 private:
  std::unique_ptr<Terminal> owned_;
};

}  // namespace

bool WriteWhole(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void Terminal::ShowMessage(const UiText& subject, const UiText& text) const {
  std::string line = title_ + ": ";
  if (!subject.empty()) line += TerminalText(subject) + ": ";
  WriteWhole(STDERR_FILENO, line + TerminalText(text) + "\n");
}

void Terminal::ShowReport(const UiText& subject, const UiText& text, const UiText& caption) const {
  std::string prefix = title_ + ": ";
  if (!subject.empty()) prefix += TerminalText(subject) + ": ";
  prefix += TerminalText(caption) + ": ";
  std::string report = TerminalText(text);
  while (!report.empty() && (report.back() == '\n' || report.back() == '\r')) report.pop_back();
  std::string lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = report.find('\n', start);
    std::string line =
        report.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines += prefix + line + "\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  WriteWhole(STDERR_FILENO, lines);
}

bool Terminal::Confirm(const UiText& question) const {
  WriteWhole(STDERR_FILENO,
             TerminalText(UiText::Own("警告")) + ": " + TerminalText(question) + " [OK/Cancel] ");
  std::string answer;
  if (!std::getline(std::cin, answer)) {
    WriteWhole(STDERR_FILENO, "\n");
    return false;
  }
  return IsOkAnswer(answer);
}

std::unique_ptr<UserInterface> Terminal::For(const UiText& subject) const {
  return std::make_unique<SubjectUserInterface>(*this, subject);
}

}  // namespace posix

std::unique_ptr<UserInterface> NewUserInterface(const std::string& applicationTitle) {
  return std::make_unique<posix::TerminalUserInterface>(
      std::make_unique<posix::Terminal>(applicationTitle));
}

}  // namespace platform
