#include "formats/notes_formats.h"

#include "formats/jsonl_writer.h"
#include "formats/markdown_writer.h"
#include "formats/text/text_notes.h"

namespace {

// A writer of UTF-8 text.
template <class Writer>
std::unique_ptr<NotesWriter> Make(std::string_view deck, const platform::CodePage&,
                                  ByteOutput& output) {
  return std::make_unique<Writer>(deck, output);
}

std::unique_ptr<NotesWriter> Text(std::string_view, const platform::CodePage& codePage,
                                  ByteOutput& output) {
  return std::make_unique<TextNotes>(codePage, output);
}

UiText NoDescription() { return {}; }

// Records that name their deck on every line need no header.
std::string NoHeader(std::string_view) { return {}; }

std::string TextHeader(std::string_view deck) {
  return "==> " + std::string(deck) + " <==\r\n";  // in the notes' own line ends
}

std::string MarkdownHeader(std::string_view deck) {
  return "<!-- " + std::string(deck) + " -->\n\n";
}

// The data forms give the slides the show has, in its order.
constexpr SlideNeeds kRecords = {.facts = true, .dataNotes = true, .showOrder = true};

constexpr NotesFormat kFormats[] = {
    {"text", ".txt", TextNotes::kNeeds, NoDescription, "", "", TextHeader, Text},
    {"jsonl", ".jsonl", kRecords, [] { return UiText::Own("スライドごとに1行のJSON"); }, "", "",
     NoHeader, Make<JsonLinesWriter>},
    {"markdown", ".md", kRecords, NoDescription, "", "", MarkdownHeader, Make<MarkdownWriter>},
};

}  // namespace

std::span<const NotesFormat> NotesFormats() { return kFormats; }
