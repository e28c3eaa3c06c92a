// The answer of a call below the hosts: success, or a failure with its kind
// and its reason. A system error carries the code taken where the call
// failed, so that no caller reads errno (or the last error) after another
// call may have changed it; a deck that gives no notes carries why, by a
// kind that callers tell apart without reading the reason's text.
#pragma once

#include <cstring>
#include <string>
#include <utility>

#include "common/ui_text.h"

enum class Fault {
  kNone,              // success
  kSystem,            // the system refused; code() holds its error number
  kNotZip,            // not a ZIP archive, or truncated
  kDamaged,           // a ZIP archive too damaged to be read
  kEmpty,             // an empty file
  kEncrypted,         // a password-protected deck
  kLegacyPowerPoint,  // a PowerPoint 97-2003 file
  kOtherCompound,     // another compound file
  kNoSlides,          // an archive that gave no slide
  kTooLarge,          // a part larger than the host lets a deck read (the web build's cap)
  kOther,             // any other reason (an archiver library's, a part that cannot be read)
};

class Status {
 public:
  Status() = default;
  static Status Ok() { return {}; }
  // An errno code; the reason is the system's text for it.
  static Status Error(int code) { return Status(Fault::kSystem, code, {}); }
  // A code with the system's own text for it, where that is not strerror's
  // (the Windows messages).
  static Status Error(int code, std::string reason) {
    return Status(Fault::kSystem, code, UiText::Narrow(reason));
  }
  // A system error told in the program's own words (the I/O texts).
  static Status SystemError(int code, UiText reason) {
    return Status(Fault::kSystem, code, std::move(reason));
  }
  // A failure of another kind, with the reason the user is shown.
  static Status Failure(Fault kind, UiText reason) { return Status(kind, 0, std::move(reason)); }

  bool ok() const { return kind_ == Fault::kNone; }
  Fault kind() const { return kind_; }
  // The system's error number of a kSystem failure; 0 otherwise.
  int code() const { return code_; }
  // The reason as the user is shown it; empty when ok.
  UiText text() const {
    if (kind_ == Fault::kSystem && reason_.empty()) return UiText::Narrow(std::strerror(code_));
    return reason_;
  }
  // The reason's bytes ("Permission denied"); empty when ok.
  std::string reason() const { return text().JoinedBytes(); }

 private:
  Status(Fault kind, int code, UiText reason)
      : kind_(kind), code_(code), reason_(std::move(reason)) {}
  Fault kind_ = Fault::kNone;
  int code_ = 0;
  UiText reason_;
};

// A value or the reason there is none.
template <class T>
struct Result {
  Status status;
  T value{};

  bool ok() const { return status.ok(); }
  static Result Of(T value) { return {Status::Ok(), std::move(value)}; }
  static Result Error(int code) { return {Status::Error(code), T{}}; }
  static Result Error(Status status) { return {std::move(status), T{}}; }
};
