#include "formats/text/text_notes.h"

#include "common/app_error.h"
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
    // The conversion and the cleaning still raise their failures.
    try {
      lines = CleanNotesText(PartToAnsi(*part, TextAfterFirstLine(part->bytes()), converter_),
                             converter_.codePage());
    } catch (const AppError& error) {
      return Status::Failure(Fault::kOther, error.text());
    }
    if (const Status written = output_.Write(lines); !written.ok()) return written;
    return output_.Write("\r\n");
  }
  lines += "\r\n";
  return output_.Write(lines);
}
