#include "notes/slide_facts.h"

#include "notes/xml_scanner.h"

namespace {

std::string_view TrimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsFalse(std::string_view value) {
  const std::string_view v = TrimSpaces(value);
  return v == "0" || v == "false";
}

bool IsTitleType(std::string_view attributes) {
  const std::optional<std::string_view> type = FindAttribute(attributes, "type");
  return type && (*type == "title" || *type == "ctrTitle");
}

// The text of one shape's runs with '\n' between its lines (or CR, which a
// reference can write), as one title.
std::optional<std::string> JoinedLines(std::string_view text) {
  std::string title;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = TrimSpaces(text.substr(start, end - start));
    if (!line.empty()) {
      if (!title.empty()) title += ' ';
      title += line;
    }
    start = end + 1;
  }
  if (title.empty()) return std::nullopt;
  return title;
}

// Follows one shape at a time: whether its placeholder is a title, and the
// text of its runs.
class TitleFinder {
 public:
  // True once the title shape has ended.
  bool Take(const XmlToken& token) {
    const std::string_view name = LocalName(token.text);
    switch (token.kind) {
      case XmlToken::Kind::kStartTag:
        if (name == "sp" && !token.selfClosing) {
          inShape_ = true;
          isTitle_ = false;
          text_.clear();
        } else if (inShape_) {
          TakeStartInShape(name, token);
        }
        return false;
      case XmlToken::Kind::kEndTag:
        if (name == "sp") {
          const bool titleEnded = inShape_ && isTitle_;
          inShape_ = inProperties_ = inRun_ = isTitle_ = false;
          return titleEnded;
        }
        if (name == "nvPr") inProperties_ = false;
        if (name == "t") inRun_ = false;
        if (name == "p" && isTitle_) text_ += '\n';
        return false;
      case XmlToken::Kind::kText:
        if (inRun_) AppendText(token.text, text_);
        return false;
      case XmlToken::Kind::kCData:
        if (inRun_) AppendLiteralText(token.text, text_);
        return false;
      case XmlToken::Kind::kOther: return false;
    }
    return false;
  }

  const std::string& text() const { return text_; }

 private:
  void TakeStartInShape(std::string_view name, const XmlToken& token) {
    if (name == "nvPr")
      inProperties_ = !token.selfClosing;
    else if (name == "ph" && inProperties_ && IsTitleType(token.attributes))
      isTitle_ = true;
    else if (name == "t")
      inRun_ = isTitle_ && !token.selfClosing;
    else if ((name == "br" || (name == "p" && token.selfClosing)) && isTitle_)
      text_ += '\n';
  }

  bool inShape_ = false;
  bool inProperties_ = false;
  bool isTitle_ = false;
  bool inRun_ = false;
  std::string text_;
};

// The facts of `slidePart`, which may be a part's beginning: `known` says
// whether its title shape ended in it.
SlideFacts ReadFacts(std::string_view slidePart, bool& known) {
  known = false;
  SlideFacts facts;
  XmlScanner scanner(slidePart);
  XmlToken token;
  // The root element: the first start tag, past the declaration and a
  // byte-order mark.
  while (scanner.Next(token)) {
    if (token.kind != XmlToken::Kind::kStartTag) continue;
    if (LocalName(token.text) == "sld") {
      const std::optional<std::string_view> show = FindAttribute(token.attributes, "show");
      facts.hidden = show && IsFalse(AttributeValue(*show));
    }
    break;
  }
  // A title placeholder's type is written "title" or "ctrTitle": a part
  // without either has none, and is not scanned further. In XML 'i' is rare
  // enough that stopping at each one beats a general substring search.
  if (slidePart.find("itle") == std::string_view::npos) return facts;
  TitleFinder finder;
  while (scanner.Next(token)) {
    if (finder.Take(token)) {
      facts.title = JoinedLines(finder.text());
      if (facts.title) {
        known = true;
        break;
      }
    }
  }
  return facts;
}

}  // namespace

SlideFacts ReadSlideFacts(std::string_view slidePart) {
  bool known = false;
  return ReadFacts(slidePart, known);
}

bool SlideFactsKnownFrom(std::string_view beginning) {
  bool known = false;
  ReadFacts(beginning, known);
  return known;
}
