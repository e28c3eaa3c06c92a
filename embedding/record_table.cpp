#include "embedding/record_table.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "common/utf8.h"
#include "common/word_scan.h"
#include "embedding/deck_reading.h"

namespace embedding {
namespace {

// `text` as the JSON Lines writer gives it: as it is when well-formed, else
// with what is no UTF-8 replaced exactly as the JSON library replaces it.
std::string WellFormed(std::string_view text) {
  using Json = nlohmann::json;
  const std::string escaped =
      Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
  return Json::parse(escaped).get<std::string>();
}

// The code units a script's string has for well-formed UTF-8 `text`: one
// per sequence, two for those of four bytes (beyond U+FFFF). Eight bytes at
// a time: every text of every record passes here.
double Utf16Length(std::string_view text) {
  using namespace word_scan;
  std::size_t units = text.size();
  std::size_t i = 0;
  for (; text.size() - i >= 8; i += 8) {
    const std::uint64_t word = Load(text.data() + i);
    if ((word & kHighBits) == 0) continue;
    // Continuation bytes (10xxxxxx) add no unit; leads of four (11110xxx) add one.
    const std::uint64_t continuation = word & ~(word << 1) & kHighBits;
    const std::uint64_t leadOfFour = word & (word << 1) & (word << 2) & (word << 3) & kHighBits;
    units -= static_cast<std::size_t>(std::popcount(continuation));
    units += static_cast<std::size_t>(std::popcount(leadOfFour));
  }
  for (; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    units -= (byte & 0xC0) == 0x80;
    units += byte >= 0xF0;
  }
  return static_cast<double>(units);
}

class TableSink : public SlideSink {
 public:
  // The deck's name goes first.
  TableSink(RecordTable& table, std::string_view deckName) : table_(table) {
    table_.text = utf8::IsValid(deckName) ? std::string(deckName) : WellFormed(deckName);
    table_.deckLength = at_ = Utf16Length(table_.text);
  }

  Status Slide(const SlideRecord& record) override {
    std::vector<double>& rows = table_.rows;
    rows.push_back(record.number);
    rows.push_back(record.slideId ? static_cast<double>(*record.slideId) : std::nan(""));
    rows.push_back(record.hidden ? 1 : 0);
    Put(record.title, false);
    Put(record.section, false);
    if (record.notes)
      Put(record.notes->text, record.notes->wellFormedUtf8);
    else
      Put(std::nullopt, false);
    return Status::Ok();
  }

 private:
  void Put(const std::optional<std::string>& text, bool vouched) {
    std::vector<double>& rows = table_.rows;
    if (!text) {
      rows.push_back(0);
      rows.push_back(-1);
      return;
    }
    const bool wellFormed = vouched || utf8::IsValid(*text);
    const std::string replaced = wellFormed ? std::string() : WellFormed(*text);
    const std::string_view put = wellFormed ? std::string_view(*text) : replaced;
    const double length = Utf16Length(put);
    rows.push_back(at_);
    rows.push_back(length);
    table_.text += put;
    at_ += length;
  }

  RecordTable& table_;
  double at_ = 0;
};

}  // namespace

RecordTable ReadRecordTable(const DeckSource& deck, std::string_view deckName, bool skipHidden,
                            Language language) {
  RecordTable table;
  TableSink sink(table, deckName);
  if (!ReadInto(deck, {{.facts = true, .dataNotes = true, .showOrder = true}, skipHidden}, sink,
                table.deck, language)) {
    table.text.clear();
    table.rows.clear();
  }
  return table;
}

}  // namespace embedding
