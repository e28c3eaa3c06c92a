// The answer of a system call the command made: success, or the system's
// reason taken where the call failed, so that no caller reads errno after
// another call may have changed it.
#pragma once

#include <cstring>
#include <string>
#include <utility>

namespace command {

class Status {
 public:
  Status() = default;
  static Status Ok() { return {}; }
  static Status Error(int code) { return Status(code); }

  bool ok() const { return code_ == 0; }
  int code() const { return code_; }
  // The system's text for the reason ("Permission denied"); empty when ok.
  std::string reason() const { return ok() ? std::string() : std::strerror(code_); }

 private:
  explicit Status(int code) : code_(code) {}
  int code_ = 0;
};

// A value or the reason there is none.
template <class T>
struct Result {
  Status status;
  T value{};

  bool ok() const { return status.ok(); }
  static Result Of(T value) { return {Status::Ok(), std::move(value)}; }
  static Result Error(int code) { return {Status::Error(code), T{}}; }
};

}  // namespace command
