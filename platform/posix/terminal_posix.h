// The terminal in place of the message boxes: every message one whole line
// on standard error, "title: text", or "title: subject: text" for a message
// about one argument; the confirmation reads its answer from standard input.
#pragma once

#include <memory>
#include <string>

#include "common/user_interface.h"

namespace platform::posix {

class Terminal {
 public:
  explicit Terminal(std::string title) : title_(std::move(title)) {}

  // `subject` (the argument the message is about) may be empty.
  void ShowMessage(const UiText& subject, const UiText& text) const;
  // One line per line of the report, "title: subject: caption: line"; the
  // report's trailing line ends add no empty lines.
  void ShowReport(const UiText& subject, const UiText& text, const UiText& caption) const;
  // The question on standard error without a line end, the answer a line of
  // standard input: Enter, ok, y or yes (any case) is OK; anything else, or
  // no input at all, is Cancel, so that an unattended run never overwrites.
  bool Confirm(const UiText& question) const;

  // A user interface whose messages all concern `subject`.
  std::unique_ptr<UserInterface> For(const UiText& subject) const;

 private:
  std::string title_;
};

// Writes `bytes` whole, in as few writes as the system allows, so that lines
// from runs that share the stream are not cut into each other. False when
// not all of it was written.
bool WriteWhole(int fd, const std::string& bytes);

}  // namespace platform::posix
