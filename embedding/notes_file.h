// The notes file of one deck in any of the command's formats, for a binding
// that hands it on as the command would write it (the WebAssembly module).
// Built where the formats' table is (not in the Python package's own build).
#pragma once

#include <string>

#include "embedding/core_calls.h"

namespace embedding {

struct NotesFileRequest {
  std::string format = "text";  // a name --format takes: text, jsonl, markdown
  bool skipHidden = false;
  std::string deckName = "deck.pptx";  // as the records and headers name the deck
  // The text format's code page: "UTF-8", or "CP932" (Shift_JIS as on
  // Japanese Windows) where the platform has it. The data forms are UTF-8.
  std::string codePage = "UTF-8";
  Language language = Language::kEnglish;
};

// What the command writes to DECK.txt (.jsonl, .md) under `request`, in
// `text`; "characters_replaced" among the problems where the code page had
// no place for some. Fails (kOther) for a format or code page it does not
// know, with the reason.
DeckResult NotesFile(const DeckSource& deck, const NotesFileRequest& request);

}  // namespace embedding
