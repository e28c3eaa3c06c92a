/*
 * Renders one deck's notes into a string: the format's opening text, what its writer puts out for
 * the slides and the closing text gather in one buffer. Format and code page are looked up first,
 * so an unknown name is refused before the deck is read.
 */
#include "embedding/notes_file.h"

#include <memory>
#include <optional>

#include "common/byte_output.h"
#include "embedding/deck_reading.h"
#include "formats/notes_formats.h"
#include "platform/code_page.h"

namespace embedding {
namespace {

const NotesFormat* FormatNamed(const std::string& name) {
  for (const NotesFormat& format : NotesFormats())
    if (format.name == name) return &format;
  return nullptr;
}

DeckResult Refused(std::string reason) {
  DeckResult result;
  result.failure = Failure::kOther;
  result.reason = std::move(reason);
  return result;
}

}  // namespace

DeckResult NotesFile(const DeckSource& deck, const NotesFileRequest& request) {
  const NotesFormat* format = FormatNamed(request.format);
  if (format == nullptr) return Refused("unknown format: " + request.format);
  const std::optional<platform::CodePage> codePage = platform::KnownCodePage(request.codePage);
  if (!codePage) return Refused("unknown code page: " + request.codePage);
  DeckResult result;
  StringOutput output;
  (void)output.Write(format->outputBegin);
  const std::unique_ptr<NotesWriter> writer =
      format->makeWriter(request.deckName, *codePage, output);
  // On failure the caller gets what ReadInto put in `result`; the opening text already in `output`
  // is dropped.
  if (!ReadInto(deck, {format->needs, request.skipHidden}, *writer, result, request.language))
    return result;
  (void)output.Write(format->outputEnd);
  // Asked after the walk, when the writer has seen the slides it counts for.
  TellReplaced(writer->replacedCharacters(), result, request.language);
  result.text = output.Take();
  return result;
}

}  // namespace embedding
