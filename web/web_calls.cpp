// The WebAssembly module's exports: plain C calls over the embedding layer,
// which web/js/reader.js wraps. A call answers with a result object the
// script reads through the orv_result_* calls and then frees; the deck's
// bytes stay the caller's (in the module's memory) for the call's length.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "embedding/core_calls.h"
#include "embedding/notes_file.h"
#include "embedding/record_table.h"
#include "messages/user_language.h"

namespace {

// The largest part the web build reads. A page has the memory its tab is
// given, and a deck's part is held inflated, cleaned and written out at
// once (a few times its size, below the module's memory maximum): a larger
// one (a 400 MB notes part, a ZIP bomb's declared gigabytes) ends the deck
// as too large before any of it is inflated, the message naming the part.
constexpr std::uint64_t kLargestPart = std::uint64_t{256} << 20;

// What the script reads back: the failure, its reason, the notes file's
// bytes and the problems (a JSON array of {kind, part, slide, message}).
struct WebResult {
  embedding::DeckResult deck;
  std::string problems;
  std::vector<double> table;  // orv_records: the deck name's length, then the rows
};

embedding::Language LanguageOf(int japanese) {
  return japanese ? embedding::Language::kJapanese : embedding::Language::kEnglish;
}

std::string ProblemsJson(const std::vector<embedding::Problem>& problems) {
  nlohmann::json list = nlohmann::json::array();
  for (const embedding::Problem& problem : problems)
    list.push_back({{"kind", problem.kind},
                    {"part", problem.part ? nlohmann::json(*problem.part) : nlohmann::json()},
                    {"slide", problem.slide ? nlohmann::json(*problem.slide) : nlohmann::json()},
                    {"message", problem.message}});
  return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

extern "C" {

// The notes file of the deck whose `size` bytes are at `deck`, as the
// command writes it: `format` text, jsonl or markdown; `codePage` UTF-8 or
// CP932 (the text format's); reasons and problems in Japanese when
// `japanese` is set, else in English.
EMSCRIPTEN_KEEPALIVE WebResult* orv_notes_file(const char* deck, std::size_t size,
                                               const char* format, int skipHidden, const char* name,
                                               const char* codePage, int japanese) {
  embedding::NotesFileRequest request;
  request.format = format;
  request.skipHidden = skipHidden != 0;
  request.deckName = name;
  request.codePage = codePage;
  request.language = LanguageOf(japanese);
  auto* result = new WebResult;
  result->deck = embedding::NotesFile({{}, std::string_view(deck, size), kLargestPart}, request);
  result->problems = ProblemsJson(result->deck.problems);
  return result;
}

// The records of the deck whose `size` bytes are at `deck`, packed
// (embedding/record_table.h): the result's bytes are their texts, its
// table their rows, after the deck name's length.
EMSCRIPTEN_KEEPALIVE WebResult* orv_records(const char* deck, std::size_t size, int skipHidden,
                                            const char* name, int japanese) {
  auto* result = new WebResult;
  embedding::RecordTable table =
      embedding::ReadRecordTable({{}, std::string_view(deck, size), kLargestPart}, name,
                                 skipHidden != 0, LanguageOf(japanese));
  result->deck = std::move(table.deck);
  result->deck.text = std::move(table.text);
  result->problems = ProblemsJson(result->deck.problems);
  result->table.reserve(table.rows.size() + 1);
  result->table.push_back(table.deckLength);
  result->table.insert(result->table.end(), table.rows.begin(), table.rows.end());
  return result;
}

// The program's texts by their Japanese keys, as a JSON object: English for
// `japanese` 0, empty for Japanese (the keys are the texts).
EMSCRIPTEN_KEEPALIVE WebResult* orv_messages(int japanese) {
  auto* result = new WebResult;
  const messages::Language language =
      japanese ? messages::Language::Japanese() : messages::Language::English();
  result->deck.text = nlohmann::json(language.Texts())
                          .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return result;
}

// 0 for none, else the embedding::Failure's number.
EMSCRIPTEN_KEEPALIVE int orv_result_failure(const WebResult* result) {
  return static_cast<int>(result->deck.failure);
}
EMSCRIPTEN_KEEPALIVE const char* orv_result_reason(const WebResult* result) {
  return result->deck.reason.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* orv_result_bytes(const WebResult* result) {
  return result->deck.text.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t orv_result_size(const WebResult* result) {
  return result->deck.text.size();
}
EMSCRIPTEN_KEEPALIVE const char* orv_result_problems(const WebResult* result) {
  return result->problems.c_str();
}
EMSCRIPTEN_KEEPALIVE const double* orv_result_table(const WebResult* result) {
  return result->table.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t orv_result_table_size(const WebResult* result) {
  return result->table.size();
}
EMSCRIPTEN_KEEPALIVE void orv_result_free(WebResult* result) { delete result; }

}  // extern "C"
