#include "formats/jsonl_writer.h"

#include <nlohmann/json.hpp>

#include "common/utf8.h"

namespace {

using Json = nlohmann::ordered_json;  // keeps the keys in the order written

Json OrNull(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// Appends well-formed UTF-8 `text` as a JSON string, escaped as the JSON
// library escapes it, without the copies it would make: the notes of one
// slide can be hundreds of megabytes.
void AppendJsonString(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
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

}  // namespace

Status JsonLinesWriter::Slide(const SlideRecord& slide) {
  Json line;
  line["deck"] = deck_;
  line["slide"] = slide.number;
  line["slide_id"] = slide.slideId ? Json(*slide.slideId) : Json(nullptr);
  line["title"] = OrNull(slide.title);
  line["section"] = OrNull(slide.section);
  line["hidden"] = slide.hidden;
  // Well-formed UTF-8, which the JSON library would write as it is.
  const bool ownNotes = slide.notes && utf8::IsValid(slide.notes->text);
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
  out += '\n';
  return output_.Write(out);
}
