// Where a format's writer puts its bytes: a notes file being saved, the
// standard output, a string. Each write answers for itself, with the reason
// taken where it failed.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "common/status.h"

class ByteOutput {
 public:
  virtual ~ByteOutput() = default;
  // Appends `bytes`.
  virtual Status Write(std::string_view bytes) = 0;
};

// Bytes kept in memory, for a caller that takes them whole.
class StringOutput : public ByteOutput {
 public:
  Status Write(std::string_view bytes) override {
    bytes_.append(bytes);
    return Status::Ok();
  }
  // What was written; the output is empty afterwards.
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};
