// The readers of the notes' data forms on arbitrary bytes: the same bytes as
// a notes part, a slide part and a presentation part with its relationships.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "notes/notes_xml.h"
#include "notes/presentation_list.h"
#include "notes/slide_facts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view part(reinterpret_cast<const char*>(data), size);

  // Decoding only ever shortens the text, and each paragraph end is a line
  // end of the text, in order.
  const DataNotes notes = ReadNotesXml(part).notes;
  if (notes.text.size() > part.size()) __builtin_trap();
  std::size_t previous = 0;
  for (std::size_t i = 0; i < notes.paragraphEnds.size(); ++i) {
    const std::size_t at = notes.paragraphEnds[i];
    if (at >= notes.text.size() || notes.text[at] != '\n' || (i > 0 && at <= previous))
      __builtin_trap();
    previous = at;
  }
  if (!notes.text.empty() && notes.text.back() == '\n') __builtin_trap();

  const SlideFacts facts = ReadSlideFacts(part);
  if (facts.title && (facts.title->empty() || facts.title->size() > part.size() ||
                      facts.title->find_first_of("\r\n") != std::string::npos))
    __builtin_trap();

  const std::size_t half = size / 2;
  const PresentationList sections(part.substr(0, half), part.substr(half));
  if (const auto name = sections.SectionOf("ppt/slides/slide1.xml"))
    if (name->size() > half) __builtin_trap();
  // A listed slide's part never leaves the package.
  for (const ListedSlide& slide : sections.slides())
    if (slide.part &&
        (slide.part->empty() || slide.part->starts_with('/') || slide.part->starts_with("../") ||
         slide.part->find("/../") != std::string::npos))
      __builtin_trap();
  return 0;
}
