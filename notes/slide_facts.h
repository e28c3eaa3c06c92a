// What a slide part says about its slide beside the notes: its title and
// whether the slide is hidden in a slide show.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct SlideFacts {
  // The text of the title placeholder (a shape whose placeholder is of type
  // "title" or "ctrTitle"), UTF-8, on one line: its lines (paragraphs, line
  // breaks, line ends in the text) trimmed of spaces and tabs and joined by
  // one space, empty ones left out. Nullopt without such a shape or text.
  std::optional<std::string> title;
  // The slide part's root element says show="0" (or "false").
  bool hidden = false;
};

// From a slide part's bytes as stored; any bytes at all give an answer.
SlideFacts ReadSlideFacts(std::string_view slidePart);

// Whether a slide part's facts are all in `beginning`, the part's first
// bytes: its title shape ended there (the hidden flag, on the root element,
// comes before). ReadSlideFacts(beginning) then answers as for the whole
// part, so the rest (pictures, tables, animations) need not be read.
bool SlideFactsKnownFrom(std::string_view beginning);
