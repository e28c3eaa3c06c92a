// The formats of the table as the command names them to the user: in its
// help and in its refusal of an unknown --format. Built from the table when
// asked, in the user's language, so that a format added to the table shows
// everywhere with no other edit.
#pragma once

#include <string>

namespace command {

// What follows the name refused by --format: the quote that closes it and
// the names to choose from, in the table's order ("' (name text, jsonl or
// markdown)").
std::string FormatRefusalEnd();
// The help's --format entry: each format with its extension (the default
// marked, a format's description where it has one), fitted to the help's
// columns. No line end after its last line.
std::string FormatHelpEntry();
// What follows -c's entry in the help: the header before each deck of the
// formats whose header is not the notes file's (" (\"<!-- DECK -->\" in
// markdown)"); empty when there are none.
std::string DeckHeaderNote();

}  // namespace command
