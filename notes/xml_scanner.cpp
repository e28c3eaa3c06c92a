#include "notes/xml_scanner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "common/utf8.h"
#include "common/word_scan.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The end of `rest` or the first occurrence of `closing` in it, after `from`.
std::size_t FindFrom(std::string_view rest, std::string_view closing, std::size_t from) {
  return from > rest.size() ? std::string_view::npos : rest.find(closing, from);
}

// The '>' that ends a start tag, skipping quoted attribute values, which may
// hold one; npos when the tag is never closed.
std::size_t TagEnd(std::string_view rest, std::size_t from) {
  for (std::size_t i = from; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '>') return i;
    if (c == '"' || c == '\'') {
      const std::size_t close = rest.find(c, i + 1);
      if (close == std::string_view::npos) return close;
      i = close;
    }
  }
  return std::string_view::npos;
}

// The bytes that end a tag's name: space, '/' and '>'.
constexpr std::array<bool, 256> kEndsName = [] {
  std::array<bool, 256> ends{};
  for (const unsigned char c : {' ', '\t', '\r', '\n', '/', '>'}) ends[c] = true;
  return ends;
}();

// The bytes that end an attribute's name: space and '='.
constexpr std::array<bool, 256> kEndsAttributeName = [] {
  std::array<bool, 256> ends{};
  for (const unsigned char c : {' ', '\t', '\r', '\n', '='}) ends[c] = true;
  return ends;
}();

std::size_t NameEnd(std::string_view rest, std::size_t from) {
  std::size_t i = from;
  while (i < rest.size() && !kEndsName[static_cast<unsigned char>(rest[i])]) ++i;
  return i;
}

bool IsAllowedCharacter(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

int DigitValue(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes the reference at raw[at] ('&') into `out`; returns the length it
// took, or 0 when it is no reference that can be decoded. The digits are read
// only up to the first byte that is not one, so no byte is read twice.
std::size_t DecodeReference(std::string_view raw, std::size_t at, std::string& out) {
  static constexpr struct {
    std::string_view name;
    char value;
  } kNamed[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  const std::string_view rest = raw.substr(at);
  if (rest.starts_with("&#")) {
    std::size_t i = 2;
    int base = 10;
    if (i < rest.size() && rest[i] == 'x') {
      base = 16;
      ++i;
    }
    const std::size_t digitsStart = i;
    std::uint32_t value = 0;
    bool tooLarge = false;
    for (int d; i < rest.size() && (d = DigitValue(rest[i], base)) >= 0; ++i) {
      value = value * base + d;
      if (value > 0x10FFFF) {
        tooLarge = true;
        value = 0x110000;  // keeps the sum from wrapping round
      }
    }
    if (i == digitsStart || i == rest.size() || rest[i] != ';' || tooLarge ||
        !IsAllowedCharacter(value))
      return 0;
    utf8::Append(value, out);
    return i + 1;
  }
  for (const auto& named : kNamed) {
    if (rest.starts_with(named.name)) {
      out += named.value;
      return named.name.size();
    }
  }
  return 0;
}

// References decoded; `lineEnd` turns CR, LF and tab as written into what a
// reader sees.
template <class LineEnd>
void Decode(std::string_view raw, std::string& out, LineEnd lineEnd) {
  std::size_t i = 0;
  while (i < raw.size()) {
    std::size_t next = i;
    for (; raw.size() - next >= 8; next += 8) {
      using namespace word_scan;
      const std::uint64_t word = Load(raw.data() + next);
      // Bytes below 14 take in tab, LF and CR (and controls, which the byte
      // loop below passes over): fewer operations than one test each.
      if ((BytesEqual(word, '&') | BytesBelow(word, 14)) != 0) break;
    }
    while (next < raw.size() && raw[next] != '&' && raw[next] != '\r' && raw[next] != '\n' &&
           raw[next] != '\t')
      ++next;
    out.append(raw.data() + i, next - i);
    if (next == raw.size()) break;
    i = next;
    if (raw[i] == '&') {
      const std::size_t taken = DecodeReference(raw, i, out);
      if (taken == 0) out += '&';
      i += taken == 0 ? 1 : taken;
    } else {
      i += lineEnd(raw, i, out);
    }
  }
}

}  // namespace

bool XmlScanner::Next(XmlToken& token) {
  if (rest_.empty()) return false;
  token = XmlToken{};
  if (rest_[0] != '<') {
    const void* open = std::memchr(rest_.data(), '<', rest_.size());
    const std::size_t n =
        open == nullptr ? rest_.size() : static_cast<const char*>(open) - rest_.data();
    token.text = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return true;
  }
  // Markup: what it is, where it ends and how much of it to skip.
  std::size_t end = std::string_view::npos;
  std::size_t skip = 0;
  // Most markup is a start or end tag: one look at the byte after '<' says
  // whether it is anything else.
  const char second = rest_.size() > 1 ? rest_[1] : '\0';
  if (second != '!' && second != '?' && second != '/') {
    ParseStartTag(token, end);
    skip = 1;
  } else if (rest_.starts_with("<!--")) {
    token.kind = XmlToken::Kind::kOther;
    end = FindFrom(rest_, "-->", 4);
    skip = 3;
  } else if (rest_.starts_with("<![CDATA[")) {
    token.kind = XmlToken::Kind::kCData;
    end = FindFrom(rest_, "]]>", 9);
    if (end != std::string_view::npos) token.text = rest_.substr(9, end - 9);
    skip = 3;
  } else if (rest_.starts_with("<?")) {
    token.kind = XmlToken::Kind::kOther;
    end = FindFrom(rest_, "?>", 2);
    skip = 2;
  } else if (rest_.starts_with("<!")) {
    token.kind = XmlToken::Kind::kOther;
    end = rest_.find('>', 2);
    skip = 1;
  } else {  // "</"
    token.kind = XmlToken::Kind::kEndTag;
    token.text = rest_.substr(2, NameEnd(rest_, 2) - 2);
    end = rest_.find('>', 2 + token.text.size());
    skip = 1;
  }
  if (end == std::string_view::npos) {
    rest_ = {};
    return false;
  }
  rest_.remove_prefix(end + skip);
  return true;
}

void XmlScanner::ParseStartTag(XmlToken& token, std::size_t& end) const {
  token.kind = XmlToken::Kind::kStartTag;
  const std::size_t nameEnd = NameEnd(rest_, 1);
  token.text = rest_.substr(1, nameEnd - 1);
  end = TagEnd(rest_, nameEnd);
  if (end != std::string_view::npos) {
    std::size_t attributesEnd = end;
    if (attributesEnd > nameEnd && rest_[attributesEnd - 1] == '/') {
      token.selfClosing = true;
      --attributesEnd;
    }
    token.attributes = rest_.substr(nameEnd, attributesEnd - nameEnd);
  }
}

bool NextAttribute(std::string_view& attributes, XmlAttribute& attribute) {
  std::size_t i = 0;
  const std::size_t n = attributes.size();
  while (i < n && IsSpace(attributes[i])) ++i;
  const std::size_t nameStart = i;
  while (i < n && !kEndsAttributeName[static_cast<unsigned char>(attributes[i])]) ++i;
  const std::string_view name = attributes.substr(nameStart, i - nameStart);
  while (i < n && IsSpace(attributes[i])) ++i;
  if (name.empty() || i == n || attributes[i] != '=') return false;
  ++i;
  while (i < n && IsSpace(attributes[i])) ++i;
  if (i == n || (attributes[i] != '"' && attributes[i] != '\'')) return false;
  const std::size_t close = attributes.find(attributes[i], i + 1);
  if (close == std::string_view::npos) return false;
  attribute = {name, attributes.substr(i + 1, close - i - 1)};
  attributes.remove_prefix(close + 1);
  return true;
}

std::optional<std::string_view> FindAttribute(std::string_view attributes,
                                              std::string_view localName, bool prefixed) {
  XmlAttribute attribute;
  while (NextAttribute(attributes, attribute)) {
    const bool hasPrefix = attribute.name.find(':') != std::string_view::npos;
    if (hasPrefix == prefixed && LocalName(attribute.name) == localName) return attribute.value;
  }
  return std::nullopt;
}

void AppendText(std::string_view raw, std::string& out) {
  Decode(raw, out, [](std::string_view text, std::size_t at, std::string& to) -> std::size_t {
    if (text[at] == '\t') {
      to += '\t';
      return 1;
    }
    to += '\n';
    return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
  });
}

void AppendLiteralText(std::string_view raw, std::string& out) {
  std::size_t i = 0;
  while (i < raw.size()) {
    const void* cr = std::memchr(raw.data() + i, '\r', raw.size() - i);
    const std::size_t at = cr == nullptr ? raw.size() : static_cast<const char*>(cr) - raw.data();
    out.append(raw.data() + i, at - i);
    if (at == raw.size()) break;
    out += '\n';
    i = at + (at + 1 < raw.size() && raw[at + 1] == '\n' ? 2 : 1);
  }
}

std::string AttributeValue(std::string_view raw) {
  std::string out;
  Decode(raw, out, [](std::string_view text, std::size_t at, std::string& to) -> std::size_t {
    to += ' ';
    return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
  });
  return out;
}
