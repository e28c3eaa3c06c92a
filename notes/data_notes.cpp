#include "notes/data_notes.h"

#include "notes/part_reader.h"
#include "notes/xml_scanner.h"

namespace {

// The part of the text that CleanNotesText keeps as the notes body, found by
// the same markers in the same way: up to the first text body's end, or,
// where the slide-number field comes first, from the end of its text body on.
std::string_view NotesBody(std::string_view text) {
  const std::size_t end = text.find("</p:txBody>");
  if (end == std::string_view::npos) return text;
  const std::size_t number = text.find("type=\"slidenum\"");
  if (number == std::string_view::npos || end < number) return text.substr(0, end);
  return text.substr(end);
}

void EndParagraph(DataNotes& notes) {
  notes.paragraphEnds.push_back(notes.text.size());
  notes.text += '\n';
}

}  // namespace

DataNotes ReadDataNotes(std::string_view notesPart) {
  DataNotes notes;
  XmlScanner scanner(NotesBody(TextAfterFirstLine(notesPart)));
  XmlToken token;
  bool inRun = false;
  while (scanner.Next(token)) {
    switch (token.kind) {
      case XmlToken::Kind::kText:
        if (inRun) AppendText(token.text, notes.text);
        break;
      case XmlToken::Kind::kCData:
        if (inRun) AppendLiteralText(token.text, notes.text);
        break;
      case XmlToken::Kind::kStartTag: {
        const std::string_view name = LocalName(token.text);
        if (name == "t")
          inRun = !token.selfClosing;
        else if (name == "br")
          notes.text += '\n';
        else if (name == "p" && token.selfClosing)
          EndParagraph(notes);
        break;
      }
      case XmlToken::Kind::kEndTag: {
        const std::string_view name = LocalName(token.text);
        if (name == "t")
          inRun = false;
        else if (name == "p")
          EndParagraph(notes);
        break;
      }
      case XmlToken::Kind::kOther: break;
    }
  }
  // Empty paragraphs at the end (the one a slide without notes has, too)
  // and line breaks that end the last one say nothing.
  std::size_t size = notes.text.size();
  while (size > 0 && notes.text[size - 1] == '\n') --size;
  notes.text.resize(size);
  while (!notes.paragraphEnds.empty() && notes.paragraphEnds.back() >= size)
    notes.paragraphEnds.pop_back();
  return notes;
}
