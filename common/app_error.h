// The one kind of failure: an error that carries the text shown to the user.
// Raised where the failure is found. The Windows program reports it at its
// entry, which ends the batch; the Linux command reports it per deck (the
// deck run turns it into a failed deck) and goes on.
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
