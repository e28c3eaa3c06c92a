// The part reader's text rules and the notes-link scan on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "notes/notes_link.h"
#include "notes/part_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string content(reinterpret_cast<const char*>(data), size);
  const std::string text = TextAfterFirstLine(content);
  if (text.size() > content.size()) __builtin_trap();
  const NotesLink link = FindNotesNumber(text);
  if (!link.found && link.number != -1) __builtin_trap();
  TextToIntDef(content, -1);
  return 0;
}
