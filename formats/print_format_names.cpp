// Prints the formats' names, one a line, in the table's order.
#include <cstdio>

#include "formats/notes_formats.h"

int main() {
  for (const NotesFormat& format : NotesFormats())
    std::printf("%.*s\n", static_cast<int>(format.name.size()), format.name.data());
  return 0;
}
