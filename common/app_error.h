// An error that carries the text shown to the user, for the Windows
// program's edge: its deck run raises the first failure as one, which ends
// the batch, and its entry shows it. Below the hosts failures travel as
// Status (status.h); saving a file still raises one, which the Linux
// command turns into a failed deck.
#pragma once

#include <exception>
#include <utility>

#include "common/ui_text.h"

class AppError : public std::exception {
 public:
  explicit AppError(UiText text) : text_(std::move(text)), joined_(text_.JoinedBytes()) {}
  const UiText& text() const { return text_; }
  const char* what() const noexcept override { return joined_.c_str(); }

 private:
  UiText text_;
  std::string joined_;
};
