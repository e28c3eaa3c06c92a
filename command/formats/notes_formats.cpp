#include "command/formats/notes_formats.h"

#include <vector>

#include "command/formats/jsonl_writer.h"
#include "command/formats/markdown_writer.h"
#include "notes/text_notes.h"

namespace {

using RenderSlides = std::string (*)(std::string_view deck, const std::vector<SlideRecord>& slides);

// A format that renders the deck's records whole, once the walk is done.
template <RenderSlides render>
class RecordsWriter : public NotesWriter {
 public:
  explicit RecordsWriter(std::string_view deck) : deck_(deck) {}
  Status Slide(const SlideRecord& slide) override {
    records_.push_back(slide);
    records_.back().notesPart = nullptr;  // gone once the call returns
    return Status::Ok();
  }
  std::string Take() override {
    std::string bytes = render(deck_, records_);
    records_.clear();
    return bytes;
  }

 private:
  std::string deck_;
  std::vector<SlideRecord> records_;
};

template <RenderSlides render>
std::unique_ptr<NotesWriter> Records(std::string_view deck, const platform::CodePage&) {
  return std::make_unique<RecordsWriter<render>>(deck);
}

std::unique_ptr<NotesWriter> Text(std::string_view, const platform::CodePage& codePage) {
  return std::make_unique<TextNotes>(codePage);
}

// Records that name their deck on every line need no header.
std::string NoHeader(std::string_view) { return {}; }

std::string TextHeader(std::string_view deck) {
  return "==> " + std::string(deck) + " <==\r\n";  // in the notes' own line ends
}

std::string MarkdownHeader(std::string_view deck) {
  return "<!-- " + std::string(deck) + " -->\n\n";
}

constexpr SlideNeeds kRecords = {.facts = true, .dataNotes = true};

constexpr NotesFormat kFormats[] = {
    {"text", ".txt", TextNotes::kNeeds, TextHeader, Text},
    {"jsonl", ".jsonl", kRecords, NoHeader, Records<JsonLines>},
    {"markdown", ".md", kRecords, MarkdownHeader, Records<Markdown>},
};

}  // namespace

std::span<const NotesFormat> NotesFormats() { return kFormats; }
