// A forgiving, single-pass reader of the XML in a deck's parts, for the few
// elements and attributes the data forms want. It builds no tree, expands no
// entity declared in a document type, and never looks at a byte twice, so a
// part of tens of megabytes costs one pass and no more memory than its text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct XmlToken {
  enum class Kind {
    kText,      // character data between tags, as written (references undecoded)
    kCData,     // the content of a CDATA section, taken literally
    kStartTag,  // <name ...> or <name .../> (selfClosing)
    kEndTag,    // </name>
    kOther,     // a comment, processing instruction or declaration
  };
  Kind kind = Kind::kText;
  std::string_view text;        // kText, kCData: the characters; tags: the name
  std::string_view attributes;  // kStartTag: what follows the name, as written
  bool selfClosing = false;
};

class XmlScanner {
 public:
  explicit XmlScanner(std::string_view document) : rest_(document) {}
  // The next token, or false at the end. A markup construct that is never
  // closed ends the document: what follows its '<' is no text.
  bool Next(XmlToken& token);

 private:
  // The start tag at the front of rest_; `end` is the index of its '>', npos
  // when it is never closed.
  void ParseStartTag(XmlToken& token, std::size_t& end) const;

  std::string_view rest_;
};

// "a:t" → "t": producers choose their own namespace prefixes. Inline: it runs
// for every tag, and names are a few bytes long, so a plain loop back from
// the end costs less than a call and a general search.
inline std::string_view LocalName(std::string_view qualifiedName) {
  for (std::size_t i = qualifiedName.size(); i > 0; --i)
    if (qualifiedName[i - 1] == ':') return qualifiedName.substr(i);
  return qualifiedName;
}

// One attribute of a start tag, as written.
struct XmlAttribute {
  std::string_view name;   // qualified ("r:id")
  std::string_view value;  // raw, without its quotes
};

// The attribute at the start of `attributes` (after spaces), which is then
// moved past it; false at the end or where what follows is no attribute.
bool NextAttribute(std::string_view& attributes, XmlAttribute& attribute);

// The raw value of the first attribute whose local name is `localName`;
// `prefixed` chooses between an attribute with a namespace prefix ("r:id")
// and one without ("id"). Either quote style. Nullopt when there is none.
std::optional<std::string_view> FindAttribute(std::string_view attributes,
                                              std::string_view localName, bool prefixed = false);

// Appends character data as a reader sees it: CR LF and lone CR become LF,
// the five named references and numeric references are decoded. A reference
// that is malformed or names no character allowed in a document stays as
// written.
void AppendText(std::string_view raw, std::string& out);

// AppendText for the content of a CDATA section: line ends only.
void AppendLiteralText(std::string_view raw, std::string& out);

// An attribute value as a reader sees it: line ends and tabs written as such
// become spaces, references are decoded as in AppendText.
std::string AttributeValue(std::string_view raw);
