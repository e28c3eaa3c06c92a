// Notes read as XML, and the notes part a slide links to, on arbitrary bytes:
// the notes are UTF-8 within a bounded multiple of the part, their paragraph
// ends are line ends in order, and a linked part never leaves the package.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "notes/notes_xml.h"
#include "notes/package_links.h"

namespace {

bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t length = b < 0x80                 ? 1
                         : b >= 0xC2 && b <= 0xDF ? 2
                         : b >= 0xE0 && b <= 0xEF ? 3
                         : b >= 0xF0 && b <= 0xF4 ? 4
                                                  : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

// A name as the archive names it, inside the package; `separators` also
// refuses a backslash or NUL, which a clean source part cannot give.
bool InsidePackage(const std::string& name, bool separators) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = name.find('/', start);
    const std::string_view segment = std::string_view(name).substr(start, end - start);
    if (segment.empty() || segment == "." || segment == ".." ||
        (separators &&
         segment.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos))
      return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view part(reinterpret_cast<const char*>(data), size);

  // Three bytes of UTF-8 at most for each byte read: a replaced byte, half a
  // UTF-16 character.
  const NotesXml read = ReadNotesXml(part);
  const DataNotes& notes = read.notes;
  if (notes.text.size() > 3 * size || !IsUtf8(notes.text)) __builtin_trap();
  std::size_t previous = 0;
  for (std::size_t i = 0; i < notes.paragraphEnds.size(); ++i) {
    const std::size_t at = notes.paragraphEnds[i];
    if (at >= notes.text.size() || notes.text[at] != '\n' || (i > 0 && at <= previous))
      __builtin_trap();
    previous = at;
  }
  if (!notes.text.empty() && notes.text.back() == '\n') __builtin_trap();

  if (const auto linked = LinkedNotesPart("ppt/slides/slide1.xml", part))
    if (!InsidePackage(*linked, true)) __builtin_trap();
  const std::size_t half = size / 2;
  if (const auto name = ResolvePartName(part.substr(0, half), part.substr(half)))
    if (!InsidePackage(*name, false)) __builtin_trap();
  return 0;
}
