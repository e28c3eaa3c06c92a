/*
 * Keeps a path's bytes and their encoding flag together, from construction to display.
 */
#include "common/user_path.h"

UserPath UserPath::Utf8(std::string utf8) {
  UserPath path(std::move(utf8));
  path.utf8_ = true;
  return path;
}

// Starting from a copy carries the encoding flag over to the joined path.
UserPath UserPath::operator+(std::string_view asciiSuffix) const {
  UserPath joined = *this;
  joined.bytes_ += asciiSuffix;
  return joined;
}

UiText UserPath::Shown() const { return utf8_ ? UiText::Own(bytes_) : UiText::Narrow(bytes_); }
