// A path as the user named it. Mostly bytes in the system code page; on
// Windows a name with characters the code page cannot hold (or would turn
// into others) is kept in UTF-8 instead, so that it still names the same file.
#pragma once

#include <string>
#include <string_view>

#include "common/ui_text.h"

class UserPath {
 public:
  UserPath() = default;
  explicit UserPath(std::string codePageBytes) : bytes_(std::move(codePageBytes)) {}
  static UserPath Utf8(std::string utf8);

  const std::string& bytes() const { return bytes_; }
  bool isUtf8() const { return utf8_; }
  // Appends ASCII, which both encodings share.
  UserPath operator+(std::string_view asciiSuffix) const;
  // The path as a text for the user.
  UiText Shown() const;

  friend bool operator==(const UserPath&, const UserPath&) = default;

 private:
  std::string bytes_;
  bool utf8_ = false;
};
