// The answer of a call to the system: success, or the system's reason taken
// where the call failed, so that no caller reads errno (or the last error)
// after another call may have changed it.
#pragma once

#include <cstring>
#include <string>
#include <utility>

class Status {
 public:
  Status() = default;
  static Status Ok() { return {}; }
  // An errno code; reason() is the system's text for it.
  static Status Error(int code) { return Status(code, {}); }
  // A code with the system's own text for it, where that is not strerror's
  // (the Windows messages).
  static Status Error(int code, std::string reason) { return Status(code, std::move(reason)); }

  bool ok() const { return code_ == 0; }
  int code() const { return code_; }
  // The system's text for the reason ("Permission denied"); empty when ok.
  std::string reason() const {
    if (ok()) return {};
    return reason_.empty() ? std::string(std::strerror(code_)) : reason_;
  }

 private:
  Status(int code, std::string reason) : code_(code), reason_(std::move(reason)) {}
  int code_ = 0;
  std::string reason_;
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
