// A deck's slides as Markdown, to read or to render.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "notes/slide_record.h"

// "# Section" where the section changes to a named one (none for slides in
// no section), "## Slide N: Title" per slide ("## Slide N" without a title,
// " (hidden)" after a hidden one's), then its notes, a paragraph per
// paragraph, with a blank line between blocks; LF line ends, UTF-8.
//
// Notes are written as they are, Markdown and HTML in them included, so
// that what a speaker typed reads the same. Only what would break the
// outline is escaped with a backslash: a line starting with '#' (after up
// to three spaces), and a line of '=' or '-' alone, which would make the
// line above it a heading. A line break inside a paragraph is a hard line
// break (two spaces before the line end), which every Markdown reader
// knows and which needs no escaping of what precedes it: the notes show as
// the speaker laid them out. Empty paragraphs are left out, and a slide
// without notes text (or whose notes part is missing) has its heading
// alone.
//
// The deck is not named: the headings are the deck's own, and a caller
// that writes several decks into one stream says where each begins.
std::string Markdown(std::string_view deckPath, const std::vector<SlideRecord>& slides);
