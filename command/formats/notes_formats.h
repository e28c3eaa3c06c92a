// The formats the command writes notes in, one entry each. A format is its
// entry here and its writer: the command finds it by name for --format,
// names the notes file by its extension and asks it for the line that goes
// before a deck's notes where several decks share standard output.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "notes/deck_walk.h"

struct NotesFormat {
  std::string_view name;       // as --format takes it
  std::string_view extension;  // of the notes file, after the deck's own name
  SlideNeeds needs;            // what its writer reads of each slide
  // The text before a deck's notes on a shared standard output ("" for
  // none); `deck` is the deck as the user named it.
  std::string (*streamHeader)(std::string_view deck);
  // A new writer for one deck, whose text (if the format has its own code
  // page) is in `codePage`.
  std::unique_ptr<NotesWriter> (*makeWriter)(std::string_view deck,
                                             const platform::CodePage& codePage);
};

// Every format; the first is the default (the notes file's text).
std::span<const NotesFormat> NotesFormats();
