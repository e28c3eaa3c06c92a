#include "formats/jsonl_writer.h"

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "common/utf8.h"
#include "common/word_scan.h"

namespace {

using Json = nlohmann::ordered_json;  // keeps the keys in the order written

Json OrNull(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// The offset of the first byte of `text` from `from` on that JSON escapes,
// or its size: eight bytes at a time, as notes run long between line ends.
std::size_t NextToEscape(std::string_view text, std::size_t from) {
  const auto needs = [](unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; };
  std::size_t i = from;
  using namespace word_scan;
  for (; text.size() - i >= 8; i += 8) {
    const std::uint64_t word = Load(text.data() + i);
    if ((BytesBelow(word, 0x20) | BytesEqual(word, '"') | BytesEqual(word, '\\')) != 0) break;
  }
  while (i < text.size() && !needs(static_cast<unsigned char>(text[i]))) ++i;
  return i;
}

// Appends well-formed UTF-8 `text` as a JSON string, escaped as the JSON
// library escapes it, without the copies it would make: the notes of one
// slide can be hundreds of megabytes.
void AppendJsonString(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t start = 0;
  for (std::size_t i = NextToEscape(text, 0); i < text.size(); i = NextToEscape(text, start)) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    out.append(text.substr(start, i - start));
    start = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
  }
  out.append(text.substr(start));
  out += '"';
}

// Appends `text` as a JSON string, or null.
void AppendJsonStringOrNull(const std::optional<std::string>& text, std::string& out) {
  if (text)
    AppendJsonString(*text, out);
  else
    out += "null";
}

// Notes a reader vouches for need no second pass over them.
bool IsWellFormed(const DataNotes& notes) {
  return notes.wellFormedUtf8 || utf8::IsValid(notes.text);
}

// The slide's line as the JSON library writes it, which replaces bytes that
// are no UTF-8.
std::string LibraryLine(std::string_view deck, const SlideRecord& slide) {
  Json line;
  line["deck"] = deck;
  line["slide"] = slide.number;
  line["slide_id"] = slide.slideId ? Json(*slide.slideId) : Json(nullptr);
  line["title"] = OrNull(slide.title);
  line["section"] = OrNull(slide.section);
  line["hidden"] = slide.hidden;
  // Well-formed UTF-8, which the JSON library would write as it is.
  const bool ownNotes = slide.notes && IsWellFormed(*slide.notes);
  line["notes"] = slide.notes && !ownNotes ? Json(slide.notes->text) : Json(nullptr);
  std::string out = line.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (ownNotes) {
    out.resize(out.size() - std::string_view("null}").size());
    // One reservation: growing a string of hundreds of megabytes would hold
    // it twice for a moment.
    const std::string& notes = slide.notes->text;
    out.reserve(out.size() + notes.size() + notes.size() / 16 + 8);
    AppendJsonString(notes, out);
    out += '}';
  }
  return out;
}

bool IsValidOrNone(const std::optional<std::string>& text) { return !text || utf8::IsValid(*text); }

// The same line written here, byte for byte, when all its text is well-formed
// UTF-8: building the library's object costs more than the rest of the line.
std::string OwnLine(std::string_view lineStart, const SlideRecord& slide) {
  const std::string* notes = slide.notes ? &slide.notes->text : nullptr;
  std::string out;
  // One reservation, as above.
  out.reserve(lineStart.size() + (notes ? notes->size() + notes->size() / 16 : 0) + 160);
  out += lineStart;
  out += std::to_string(slide.number);
  out += ",\"slide_id\":";
  out += slide.slideId ? std::to_string(*slide.slideId) : "null";
  out += ",\"title\":";
  AppendJsonStringOrNull(slide.title, out);
  out += ",\"section\":";
  AppendJsonStringOrNull(slide.section, out);
  out += ",\"hidden\":";
  out += slide.hidden ? "true" : "false";
  out += ",\"notes\":";
  if (notes)
    AppendJsonString(*notes, out);
  else
    out += "null";
  out += '}';
  return out;
}

}  // namespace

JsonLinesWriter::JsonLinesWriter(std::string_view deck, ByteOutput& output)
    : deck_(deck), output_(output) {
  if (!utf8::IsValid(deck_)) return;
  lineStart_ = "{\"deck\":";
  AppendJsonString(deck_, lineStart_);
  lineStart_ += ",\"slide\":";
}

Status JsonLinesWriter::Slide(const SlideRecord& slide) {
  const bool allValid = !lineStart_.empty() && IsValidOrNone(slide.title) &&
                        IsValidOrNone(slide.section) &&
                        (!slide.notes || IsWellFormed(*slide.notes));
  std::string out = allValid ? OwnLine(lineStart_, slide) : LibraryLine(deck_, slide);
  out += '\n';
  return output_.Write(out);
}
