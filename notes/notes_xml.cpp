#include "notes/notes_xml.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "notes/xml_scanner.h"

namespace {

// The placeholders of a notes page that hold no notes.
bool HoldsNoNotes(std::string_view type) {
  return type == "sldImg" || type == "hdr" || type == "dt" || type == "ftr" || type == "sldNum";
}

// Reads the shapes one after another into one string. A shape's text is
// appended as it is read and taken back when the shape turns out to hold no
// notes, so no shape is copied on its own.
class NotesReader {
 public:
  // The notes are never longer than the part's text: room for them once
  // spares a part of hundreds of megabytes the copies of a growing string.
  explicit NotesReader(std::size_t partSize) { notes_.text.reserve(partSize); }

  // False once the body placeholder's shape has been read: nothing after it
  // counts.
  bool Take(const XmlToken& token) {
    switch (token.kind) {
      case XmlToken::Kind::kText:
        if (inRun_) AppendText(token.text, notes_.text);
        break;
      case XmlToken::Kind::kCData:
        if (inRun_) AppendLiteralText(token.text, notes_.text);
        break;
      case XmlToken::Kind::kStartTag: StartTag(token); break;
      case XmlToken::Kind::kEndTag: return EndTag(LocalName(token.text));
      case XmlToken::Kind::kOther: break;
    }
    return true;
  }

  DataNotes Finish() {
    std::string& text = notes_.text;
    std::vector<std::size_t>& ends = notes_.paragraphEnds;
    if (body_) {
      // Only the body's text, moved to the front of the one string.
      text.resize(bodyEnd_);
      text.erase(0, bodyStart_);
      std::erase_if(ends, [&](std::size_t at) { return at < bodyStart_ || at >= bodyEnd_; });
      for (std::size_t& at : ends) at -= bodyStart_;
    }
    // Empty paragraphs at the end (the one a slide without notes has, too)
    // and line breaks that end the last one say nothing.
    std::size_t size = text.size();
    while (size > 0 && text[size - 1] == '\n') --size;
    text.resize(size);
    while (!ends.empty() && ends.back() >= size) ends.pop_back();
    // The part's text is well-formed UTF-8 once decoded, it is cut only next
    // to ASCII bytes, and references add only characters a document allows.
    notes_.wellFormedUtf8 = true;
    return std::move(notes_);
  }

 private:
  void StartTag(const XmlToken& token) {
    const std::string_view name = LocalName(token.text);
    if (name == "sp") {
      if (token.selfClosing) return;
      if (shapeDepth_++ == 0) {
        shapeStart_ = notes_.text.size();
        placeholder_ = {};
        hasPlaceholder_ = false;
      }
      return;
    }
    if (shapeDepth_ == 0) return;
    if (name == "nvSpPr") {
      inProperties_ = !token.selfClosing;
    } else if (name == "ph" && inProperties_ && !hasPlaceholder_) {
      hasPlaceholder_ = true;
      // A placeholder without a type is an object placeholder.
      const auto type = FindAttribute(token.attributes, "type");
      placeholder_ = type ? *type : std::string_view("obj");
    } else if (name == "txBody") {
      inBody_ = !token.selfClosing;
    } else if (!inBody_) {
      return;
    } else if (name == "t") {
      inRun_ = !token.selfClosing;
    } else if (name == "br") {
      notes_.text += '\n';
    } else if (name == "p" && token.selfClosing) {
      EndParagraph();
    }
  }

  bool EndTag(std::string_view name) {
    if (shapeDepth_ == 0) return true;
    if (name == "sp") {
      if (--shapeDepth_ > 0) return true;
      inProperties_ = inBody_ = inRun_ = false;
      if (hasPlaceholder_ && placeholder_ == "body") {
        body_ = true;
        bodyStart_ = shapeStart_;
        bodyEnd_ = notes_.text.size();
        return false;
      }
      if (hasPlaceholder_ && HoldsNoNotes(placeholder_)) {
        notes_.text.resize(shapeStart_);
        while (!notes_.paragraphEnds.empty() && notes_.paragraphEnds.back() >= shapeStart_)
          notes_.paragraphEnds.pop_back();
      }
    } else if (name == "nvSpPr") {
      inProperties_ = false;
    } else if (name == "txBody") {
      inBody_ = inRun_ = false;
    } else if (inBody_ && name == "t") {
      inRun_ = false;
    } else if (inBody_ && name == "p") {
      EndParagraph();
    }
    return true;
  }

  void EndParagraph() {
    notes_.paragraphEnds.push_back(notes_.text.size());
    notes_.text += '\n';
  }

  DataNotes notes_;
  int shapeDepth_ = 0;
  std::size_t shapeStart_ = 0;
  bool hasPlaceholder_ = false;
  std::string_view placeholder_;
  bool inProperties_ = false;
  bool inBody_ = false;
  bool inRun_ = false;
  bool body_ = false;
  std::size_t bodyStart_ = 0;
  std::size_t bodyEnd_ = 0;
};

}  // namespace

NotesXml ReadNotesXml(std::string_view notesPart) {
  XmlPartText part = DecodeXmlPart(notesPart);
  NotesReader reader(part.text.size());
  XmlScanner scanner(part.text);
  XmlToken token;
  while (scanner.Next(token) && reader.Take(token)) {
  }
  return {reader.Finish(), std::move(part.problems)};
}
