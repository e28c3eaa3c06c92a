#include "command/formats/markdown_writer.h"

#include <cstddef>

namespace {

// A section or title on the heading's one line.
std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  return line;
}

// A run of '#' at the end of a heading, after a space or alone, would be
// taken for the heading's closing marks and vanish.
std::string KeepClosingHashes(std::string text) {
  const std::size_t last = text.find_last_not_of('#');
  const std::size_t run = last == std::string::npos ? 0 : last + 1;
  if (run < text.size() && (run == 0 || text[run - 1] == ' ' || text[run - 1] == '\t'))
    text.insert(run, 1, '\\');
  return text;
}

std::string Heading(std::string_view marks, std::string text) {
  text = KeepClosingHashes(std::move(text));
  return text.empty() ? std::string(marks) : std::string(marks) + " " + text;
}

bool IsUnderline(std::string_view rest) {
  const std::size_t end = rest.find_last_not_of(" \t");
  if (end == std::string_view::npos) return false;
  const std::string_view marks = rest.substr(0, end + 1);
  return marks.find_first_not_of(marks[0]) == std::string_view::npos &&
         (marks[0] == '=' || marks[0] == '-');
}

// A notes line that would turn into a heading, or turn the line above it
// into one, gets a backslash before its first mark.
void AppendLine(std::string_view line, std::string& out) {
  std::size_t indent = 0;
  while (indent < 3 && indent < line.size() && line[indent] == ' ') ++indent;
  const std::string_view rest = line.substr(indent);
  out += line.substr(0, indent);
  if (!rest.empty() && (rest[0] == '#' || IsUnderline(rest))) out += '\\';
  out += rest;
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
    AppendLine(paragraph.substr(start, end - start), out);
    if (end == std::string_view::npos) return;
    start =
        end + (paragraph[end] == '\r' && end + 1 < paragraph.size() && paragraph[end + 1] == '\n'
                   ? 2
                   : 1);
    out += "  \n";
  }
}

class Blocks {
 public:
  void Add(std::string_view block) {
    if (!out_.empty()) out_ += '\n';
    out_ += block;
    out_ += '\n';
  }
  void AddParagraph(std::string_view paragraph) {
    if (!out_.empty()) out_ += '\n';
    AppendParagraph(paragraph, out_);
    out_ += '\n';
  }
  std::string Take() { return std::move(out_); }

 private:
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

std::string Markdown(std::string_view /*deckPath*/, const std::vector<SlideRecord>& slides) {
  Blocks blocks;
  const std::optional<std::string>* section = nullptr;
  for (const SlideRecord& slide : slides) {
    if (slide.section && (section == nullptr || *section != slide.section))
      blocks.Add(Heading("#", OneLine(*slide.section)));
    section = &slide.section;

    std::string heading = "Slide " + std::to_string(slide.number);
    if (slide.title) heading += ": " + OneLine(*slide.title);
    if (slide.hidden) heading += " (hidden)";
    blocks.Add(Heading("##", std::move(heading)));

    if (slide.notes) AddNotes(*slide.notes, blocks);
  }
  return blocks.Take();
}
