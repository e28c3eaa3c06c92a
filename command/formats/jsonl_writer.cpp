/*
 * Serializes slides one by one into a single string, so an empty slide list gives an empty string.
 */
#include "command/formats/jsonl_writer.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;  // keeps the keys in the order written

// An absent value becomes null, while an empty string stays "".
Json OrNull(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

}  // namespace

std::string JsonLines(std::string_view deckPath, const std::vector<SlideRecord>& slides) {
  std::string out;
  const std::string deck(deckPath);
  for (const SlideRecord& slide : slides) {
    Json line;
    line["deck"] = deck;
    line["slide"] = slide.number;
    line["title"] = OrNull(slide.title);
    line["section"] = OrNull(slide.section);
    line["hidden"] = slide.hidden;
    line["notes"] = slide.notes ? Json(slide.notes->text) : Json(nullptr);
    // Indent -1 keeps the object on one line, with line breaks in notes escaped; without
    // `replace`, dump would throw on invalid UTF-8.
    out += line.dump(-1, ' ', false, Json::error_handler_t::replace);
    out += '\n';
  }
  return out;
}
