// The part reader's text rules and the notes-link scan on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "notes/notes_link.h"
#include "notes/part_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  const std::string_view text = TextAfterFirstLine(content);
  if (text.size() > content.size()) __builtin_trap();
  const NotesLink link = FindNotesNumber(text);
  if (!link.found && link.number != -1) __builtin_trap();
  TextToIntDef(content, -1);
  return 0;
}
