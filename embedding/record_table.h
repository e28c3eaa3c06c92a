// A deck's records packed for a script that builds its own objects: every
// text of them in one UTF-8 string, which the script decodes once, and a
// row of numbers per record saying where each text is in it. Cheaper than
// writing JSON Lines only to parse them again, and the same values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "embedding/core_calls.h"

namespace embedding {

// Where a text is: its start and length in UTF-16 code units of the decoded
// string (a script's strings count so); length -1 for null.
// Each row: slide, slide id (NaN for null), hidden (0 or 1), then title,
// section and notes, each as start and length.
inline constexpr int kRecordTableColumns = 9;

struct RecordTable {
  DeckResult deck;  // failure, reason and problems; no slides, no text
  // The deck's name first, then the records' texts, each as the JSON Lines
  // writer would give it (bytes that are no UTF-8 replaced as it replaces
  // them).
  std::string text;
  double deckLength = 0;     // the name's length, in UTF-16 code units
  std::vector<double> rows;  // kRecordTableColumns a record
};

// The records the command writes with --format=jsonl (--skip-hidden) for a
// deck it names `deckName`.
RecordTable ReadRecordTable(const DeckSource& deck, std::string_view deckName, bool skipHidden,
                            Language language = Language::kEnglish);

}  // namespace embedding
