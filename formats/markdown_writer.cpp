#include "formats/markdown_writer.h"

#include <cstddef>

#include "formats/markdown_escape.h"
#include "formats/text/text_notes.h"

namespace {

// A section or title on the heading's one line.
std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  return line;
}

std::string Heading(std::string_view marks, const std::string& text) {
  return text.empty() ? std::string(marks) : std::string(marks) + " " + text;
}

// A line break that ends an empty line: two spaces alone would make a blank
// line, which ends the paragraph.
void AppendLineBreak(std::string_view line, std::string& out) {
  out += line.empty() ? "\\\n" : "  \n";
}

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// One paragraph: its lines joined by hard line breaks. CR, which a numeric
// reference can put into the notes, ends a line in Markdown too.
void AppendParagraph(std::string_view paragraph, std::string& out) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = paragraph.find_first_of("\r\n", start);
    const std::string_view line = paragraph.substr(start, end - start);
    AppendEscapedMarkdown(line, out);
    if (end == std::string_view::npos) return;
    start =
        end + (paragraph[end] == '\r' && end + 1 < paragraph.size() && paragraph[end + 1] == '\n'
                   ? 2
                   : 1);
    AppendLineBreak(line, out);
  }
}

// One slide's blocks, each after a blank line but the deck's first.
class Blocks {
 public:
  explicit Blocks(bool first) : first_(first) {}
  void Add(std::string_view block) {
    Separate();
    out_ += block;
    out_ += '\n';
  }
  void AddParagraph(std::string_view paragraph) {
    Separate();
    AppendParagraph(paragraph, out_);
    out_ += '\n';
  }
  const std::string& bytes() const { return out_; }

 private:
  void Separate() {
    if (!first_) out_ += '\n';
    first_ = false;
  }
  bool first_;
  std::string out_;
};

void AddNotes(const DataNotes& notes, Blocks& blocks) {
  const std::string_view text = notes.text;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= notes.paragraphEnds.size(); ++i) {
    const std::size_t end = i < notes.paragraphEnds.size() ? notes.paragraphEnds[i] : text.size();
    const std::string_view paragraph = text.substr(start, end - start);
    if (!IsBlank(paragraph)) blocks.AddParagraph(paragraph);
    start = end + 1;
  }
}

}  // namespace

MarkdownWriter::MarkdownWriter(std::string_view /*deck*/, ByteOutput& output) : output_(output) {}

Status MarkdownWriter::Slide(const SlideRecord& slide) {
  Blocks blocks(first_);
  first_ = false;
  if (slide.section && section_ != slide.section)
    blocks.Add(Heading("#", EscapedMarkdown(OneLine(*slide.section))));
  section_ = slide.section;

  std::string heading = "Slide " + std::to_string(slide.number);
  if (slide.title) heading += ": " + EscapedMarkdown(OneLine(*slide.title));
  if (slide.hidden) heading += " (hidden)";
  blocks.Add(Heading("##", heading));

  if (slide.notes)
    AddNotes(*slide.notes, blocks);
  else if (slide.notesMissing)
    blocks.AddParagraph(kNotesNotFoundMarker);  // as the notes file has it
  return output_.Write(blocks.bytes());
}
