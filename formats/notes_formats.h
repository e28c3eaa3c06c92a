// The formats a deck's notes are written in, one entry each. A format is its
// entry here and its writer: the command finds it by name for --format,
// lists the names in its help, its refusal of an unknown name and its bash
// completion, names the notes file by the extension, and writes what the
// format puts where an output begins, before each deck and where it ends.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "common/byte_output.h"
#include "common/ui_text.h"
#include "notes/deck_walk.h"
#include "platform/code_page.h"

struct NotesFormat {
  std::string_view name;       // as --format takes it
  std::string_view extension;  // of the notes file, after the deck's own name
  SlideNeeds needs;            // what its writer reads of each slide
  // What --help says of the format beside its extension (a text of the
  // program's own); empty for nothing more.
  UiText (*description)();
  // Written once per output, a notes file or the standard output that
  // several decks share: where it begins, before any deck's notes (a line
  // that names the columns), and where it ends. Empty for nothing.
  std::string_view outputBegin;
  std::string_view outputEnd;
  // Written before each deck's notes where several decks share standard
  // output ("" for nothing); `deck` is the deck as the user named it.
  std::string (*deckHeader)(std::string_view deck);
  // A writer for one deck, which passes each slide on to `output` as the
  // walk hands it over; its text (if the format has its own code page) in
  // `codePage`.
  std::unique_ptr<NotesWriter> (*makeWriter)(std::string_view deck,
                                             const platform::CodePage& codePage,
                                             ByteOutput& output);
};

// Every format; the first is the default (the notes file's text).
std::span<const NotesFormat> NotesFormats();
