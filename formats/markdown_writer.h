// A deck's slides as Markdown, to read or to render.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/byte_output.h"
#include "notes/deck_walk.h"

// "# Section" where the section changes to a named one (none for slides in
// no section), "## Slide N: Title" per slide ("## Slide N" without a title,
// " (hidden)" after a hidden one's), then its notes, a paragraph per
// paragraph, with a blank line between blocks; LF line ends, UTF-8.
//
// Notes, titles and section names are escaped (see markdown_escape.h), so
// that a renderer shows exactly their characters: Markdown or HTML that a
// speaker typed reads as typed and changes nothing around it. A line break
// inside a paragraph is a hard line break (two spaces before the line end,
// a backslash after an empty line): the notes show as the speaker laid them
// out. A line break that ends a paragraph has no form and is lost. Empty
// paragraphs are left out, and a slide without notes text (or whose notes
// part is missing) has its heading alone.
//
// Each slide is written as it comes. The deck is not named: the headings are
// the deck's own, and a caller that writes several decks into one stream
// says where each begins.
class MarkdownWriter : public NotesWriter {
 public:
  MarkdownWriter(std::string_view deck, ByteOutput& output);
  Status Slide(const SlideRecord& slide) override;

 private:
  ByteOutput& output_;
  bool first_ = true;
  std::optional<std::string> section_;  // the section of the slide before
};
