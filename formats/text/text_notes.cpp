/*
 * Writes each slide as its header line followed by its cleaned notes, by the marker of a missing
 * part or by an empty line.
 */
#include "formats/text/text_notes.h"

#include <utility>

#include "notes/clean_notes_text.h"
#include "notes/part_reader.h"
#include "notes/utf8_to_ansi.h"

std::string SlideHeader(int slideNumber) {
  return "############### Slide " + std::to_string(slideNumber) + " ###############";
}

Status TextNotes::Slide(const SlideRecord& slide) {
  std::string lines = SlideHeader(slide.number) + "\r\n";
  if (slide.notesMissing) {
    lines += kNotesNotFoundMarker;
  } else if (platform::FileContent* part = slide.notesPart) {
    // Notes of tens of megabytes go out as they are rather than copied.
    if (const Status written = output_.Write(lines); !written.ok()) return written;
    // The header is already written, so a failure here or in the cleaning leaves it in the output
    // with no notes after it.
    Result<std::string> text = PartToAnsi(*part, TextAfterFirstLine(part->bytes()), converter_);
    if (!text.ok()) return text.status;
    const Result<std::string> cleaned =
        CleanNotesText(std::move(text.value), converter_.codePage());
    if (!cleaned.ok()) return cleaned.status;
    if (const Status written = output_.Write(cleaned.value); !written.ok()) return written;
    return output_.Write("\r\n");
  }
  // Ends the marker's line, or makes the empty line of a slide without notes.
  lines += "\r\n";
  return output_.Write(lines);
}
