// A terminal stands in for the message boxes: one line on standard error
// each, and the confirmation reads its answer from standard input.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/platform.h"
#include "platform/posix/codepage_posix.h"

namespace platform {
namespace {

std::string ToTerminal(const UiText& text) {
  std::string bytes;
  for (const UiText::Piece& piece : text.pieces())
    bytes += piece.encoding == UiText::Encoding::kOwnUtf8 ? posix::OwnTextToCodePage(piece.bytes)
                                                         : piece.bytes;
  return bytes;
}

void WriteLine(const std::string& caption, const UiText& text, const char* ending = "\n") {
  const std::string line = caption + ": " + ToTerminal(text) + ending;
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// Enter, ok, y or yes (any case) is OK; anything else, Esc or no input at all
// is Cancel, so that an unattended run never overwrites a file.
bool IsOkAnswer(std::string answer) {
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  std::transform(answer.begin(), answer.end(), answer.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return answer.empty() || answer == "ok" || answer == "y" || answer == "yes";
}

class TerminalUserInterface : public UserInterface {
 public:
  explicit TerminalUserInterface(std::string title) : title_(std::move(title)) {}
  void ShowMessage(const UiText& text) override { WriteLine(title_, text); }

  bool Confirm(const UiText& question) override {
    WriteLine(posix::OwnTextToCodePage("警告"), question + UiText::Own(" [OK/Cancel] "), "");
    std::string answer;
    if (!std::getline(std::cin, answer)) {
      std::fputc('\n', stderr);
      return false;
    }
    return IsOkAnswer(answer);
  }

  void ShowReport(const UiText& text, const UiText& caption) override {
    WriteLine(ToTerminal(caption), text);
  }

  void ShowError(const UiText& text) override { WriteLine(title_, text); }

 private:
  std::string title_;
};

}  // namespace

std::unique_ptr<UserInterface> NewUserInterface(const std::string& applicationTitle) {
  return std::make_unique<TerminalUserInterface>(applicationTitle);
}

}  // namespace platform
