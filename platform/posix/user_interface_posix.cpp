/*
 * Shows the program's messages, questions and reports on the terminal. TerminalUserInterface
 * forwards each call to the posix::Terminal it owns, passing an empty UiText where the terminal
 * expects the argument a message is about.
 */
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/posix/command/terminal_posix.h"

namespace platform {
namespace {

// The message boxes as terminal lines, about no argument in particular.
class TerminalUserInterface : public UserInterface {
 public:
  explicit TerminalUserInterface(const std::string& title) : terminal_(title) {}
  void ShowMessage(const UiText& text) override { terminal_.ShowMessage(UiText(), text); }
  bool Confirm(const UiText& question) override { return terminal_.Confirm(question); }
  void ShowReport(const UiText& text, const UiText& caption) override {
    terminal_.ShowReport(UiText(), text, caption);
  }
  // Errors take the same terminal call as plain messages, so both look alike.
  void ShowError(const UiText& text) override { terminal_.ShowMessage(UiText(), text); }

 private:
  posix::Terminal terminal_;
};

}  // namespace

std::unique_ptr<UserInterface> NewUserInterface(const std::string& applicationTitle) {
  return std::make_unique<TerminalUserInterface>(applicationTitle);
}

}  // namespace platform
