// The terminal in place of the message boxes: every message one whole line
// on standard error, "title: text", or "title: subject: text" for a message
// about one argument; a question reads its answer from standard input.
// Safe to call from several threads: each call writes its lines whole.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "common/user_interface.h"
#include "platform/code_page.h"
#include "platform/standard_streams.h"

namespace command {

class Terminal {
 public:
  // The texts shown go out in `codePage`.
  Terminal(std::string title, const platform::CodePage& codePage,
           platform::StandardStreams& streams);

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
  // all or a signal is no.
  bool Confirm(const UiText& question) const;

  // A line that says how far a batch is, on standard error when it is a
  // terminal, cut to the terminal's width and overwritten by the next one;
  // the next message, and notes written to the terminal, clear it first.
  void ShowProgress(const std::string& line) const;
  void ClearProgress() const;

  // Writes notes to standard output, after clearing the progress line.
  Status WriteOutput(std::string_view bytes) const;

 private:
  void WriteLines(const std::string& lines) const;
  void ClearProgressLocked() const;

  std::string title_;
  platform::CodePage codePage_;
  platform::StandardStreams& streams_;
  bool stderrIsTerminal_;
  bool stdoutIsPipe_;
  mutable std::mutex mutex_;
  mutable bool progressShown_ = false;
};

}  // namespace command
