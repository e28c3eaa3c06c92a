/*
 * Turns each slide into two entries of `lines_`, a header and a body, which pile up until Take
 * joins them into one string and empties the list.
 */
#include "notes/text_notes.h"

#include "common/app_error.h"
#include "common/line_writer.h"
#include "notes/clean_notes_text.h"
#include "notes/part_reader.h"
#include "notes/utf8_to_ansi.h"

std::string SlideHeader(int slideNumber) {
  return "############### Slide " + std::to_string(slideNumber) + " ###############";
}

Status TextNotes::Slide(const SlideRecord& slide) {
  lines_.push_back(SlideHeader(slide.number));
  if (slide.notesMissing) {
    lines_.push_back(kNotesNotFoundMarker);
  } else if (platform::FileContent* part = slide.notesPart) {
    // The conversion and the cleaning still raise their failures.
    try {
      // PartToAnsi may take the part's bytes, so nothing after this call can rely on them.
      lines_.push_back(CleanNotesText(
          PartToAnsi(*part, TextAfterFirstLine(part->bytes()), converter_), converter_.codePage()));
    } catch (const AppError& error) {
      // The slide's header is already in `lines_` at this point and stays there without a body.
      return Status::Failure(Fault::kOther, error.text());
    }
  } else {
    lines_.emplace_back();
  }
  return Status::Ok();
}

std::string TextNotes::Take() {
  std::size_t size = 0;
  // The 2 is for CR LF: lines "ab" and "" reserve 4 + 2 = 6 bytes.
  for (const std::string& line : lines_) size += line.size() + 2;
  std::string bytes;
  bytes.reserve(size);
  WriteLinesTo(lines_, [&bytes](const char* data, std::size_t count) {
    bytes.append(data, count);
    return true;
  });
  lines_.clear();
  return bytes;
}
