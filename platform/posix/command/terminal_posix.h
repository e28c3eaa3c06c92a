// The terminal in place of the message boxes: every message one whole line
// on standard error, "title: text", or "title: subject: text" for a message
// about one argument; a question reads its answer from standard input.
#pragma once

#include <memory>
#include <string>

#include "common/user_interface.h"

namespace platform::posix {

class Terminal {
 public:
  explicit Terminal(std::string title);

  // `subject` (the argument the message is about) may be empty. Control
  // characters are shown escaped, so that a name cannot split or colour the
  // line.
  void ShowMessage(const UiText& subject, const UiText& text) const;
  // One line per line of the report, "title: subject: caption: line"; the
  // report's trailing line ends add no empty lines.
  void ShowReport(const UiText& subject, const UiText& text, const UiText& caption) const;
  // "title: question" without a line end; the answer is one line of
  // standard input, read byte by byte so that the rest stays for whoever
  // reads it next. y or yes (any case) is yes; anything else, no input at
  // all or an interruption is no.
  bool Confirm(const UiText& question) const;

  // A line that says how far a batch is, on standard error when it is a
  // terminal, overwritten by the next one; the next message clears it first.
  void ShowProgress(const std::string& line) const;
  void ClearProgress() const;

  // A user interface whose messages all concern `subject`.
  std::unique_ptr<UserInterface> For(const UiText& subject) const;

 private:
  void WriteLines(const std::string& lines) const;

  std::string title_;
  bool stderrIsTerminal_;
  mutable bool progressShown_ = false;
};

// Writes `bytes` whole, in as few writes as the system allows, so that lines
// from runs that share the stream are not cut into each other. False when
// not all of it was written.
bool WriteWhole(int fd, const std::string& bytes);

// `bytes` with each control character as an escape ("\n", "\t", "\x1b").
std::string EscapeControls(const std::string& bytes);

}  // namespace platform::posix
