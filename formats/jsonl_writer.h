// A deck's slides as JSON Lines: one object per slide, one line each.
#pragma once

#include <string>
#include <string_view>

#include "common/byte_output.h"
#include "notes/deck_walk.h"

// Each line: {"deck":…,"slide":…,"slide_id":…,"title":…,"section":…,
// "hidden":…,"notes":…} and LF, keys in that order, UTF-8 unescaped, written
// as its slide comes. `deck` is the deck as the user named it. Bytes that
// are no UTF-8 (a file name in another encoding) become U+FFFD. Notes that
// are missing (a linked part, or the listed slide's own, that is not there)
// are null, as is the slide id of a deck walked by part number.
class JsonLinesWriter : public NotesWriter {
 public:
  JsonLinesWriter(std::string_view deck, ByteOutput& output);
  Status Slide(const SlideRecord& slide) override;

 private:
  std::string deck_;
  // Every line's beginning up to the slide's number, written by us once,
  // where the deck's name is well-formed UTF-8; empty otherwise.
  std::string lineStart_;
  ByteOutput& output_;
};
