// An error that carries the text shown to the user, for the Windows
// program's edge alone: its deck run raises the failure of a deck as one,
// which ends the batch, and the batch shows it in its error box. Everything
// below the hosts answers its failures as a Status (status.h), and the
// other hosts never see one.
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
