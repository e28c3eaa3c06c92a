#include "command/format_choices.h"

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/notes_formats.h"
#include "messages/fit_to_columns.h"
#include "messages/user_language.h"

namespace command {
namespace {

using messages::InUserLanguage;

// The help's width in columns, and where the text of an entry starts.
constexpr std::size_t kHelpWidth = 79;
constexpr std::size_t kEntryColumn = 24;

using Values = std::initializer_list<std::pair<std::string_view, std::string>>;

// The program's own text `pattern` in the user's language, with each
// "{name}" in it replaced by its value. The names let a language put the
// values in its own order.
std::string Filled(std::string_view pattern, Values values) {
  std::string text = InUserLanguage(pattern);
  for (const auto& [name, value] : values) {
    // Appended piece by piece: "{" + a temporary string makes g++ 12 warn
    // (-Wrestrict) about the insert at its front, wrongly.
    std::string mark = "{";
    mark += name;
    mark += '}';
    if (const std::size_t at = text.find(mark); at != std::string::npos)
      text.replace(at, mark.size(), value);
  }
  return text;
}

// The items joined as a list: "a、b、c" in Japanese, "a, b or c" in English.
std::string Listed(const std::vector<std::string>& items) {
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i == 0)
      list = items[i];
    else if (i + 1 < items.size())
      list = Filled("{前}、{次}", {{"前", list}, {"次", items[i]}});
    else
      list = Filled("{前}、{最後}", {{"前", list}, {"最後", items[i]}});
  }
  return list;
}

// `text` broken into lines of at most kHelpWidth columns, each after the
// first indented to kEntryColumn; the first kEntryColumn columns (the
// switch) stay as they are. A line breaks at a space, which goes, or after
// a Japanese comma.
std::string FittedEntry(std::string_view text) {
  std::string fitted = messages::FitToColumns(std::string(text), kEntryColumn);
  std::size_t start = fitted.size();
  std::size_t column = messages::Columns(fitted);
  bool lineStart = true;
  while (start < text.size()) {
    // The next word: up to a space (not taken) or a comma (taken).
    static constexpr std::string_view kComma = "、";
    std::size_t end = start;
    while (end < text.size() && text[end] != ' ' && text.substr(end, kComma.size()) != kComma)
      ++end;
    if (end < text.size() && text[end] != ' ') end += kComma.size();
    const std::string_view word = text.substr(start, end - start);
    const bool spaced = !lineStart && start > 0 && text[start - 1] == ' ';
    const std::size_t needed = (spaced ? 1 : 0) + messages::Columns(word);
    if (!lineStart && column + needed > kHelpWidth) {
      fitted += '\n';
      fitted.append(kEntryColumn, ' ');
      column = kEntryColumn;
    } else if (spaced) {
      fitted += ' ';
      ++column;
    }
    fitted += word;
    column += messages::Columns(word);
    lineStart = false;
    start = end < text.size() && text[end] == ' ' ? end + 1 : end;
  }
  return fitted;
}

std::string Name(const NotesFormat& format) { return std::string(format.name); }

}  // namespace

std::string FormatRefusalEnd() {
  std::vector<std::string> names;
  for (const NotesFormat& format : NotesFormats()) names.push_back(Name(format));
  return Filled("'({一覧} のどれかを指定してください)", {{"一覧", Listed(names)}});
}

std::string FormatHelpEntry() {
  std::vector<std::string> items;
  for (const NotesFormat& format : NotesFormats()) {
    const std::string description = messages::Language::User().Of(format.description());
    const std::string extension(format.extension);
    if (items.empty())
      items.push_back(Filled("{形式}(既定)", {{"形式", Name(format)}}));
    else if (description.empty())
      items.push_back(Filled("{形式}({拡張子})", {{"形式", Name(format)}, {"拡張子", extension}}));
    else
      items.push_back(
          Filled("{形式}({説明}、{拡張子})",
                 {{"形式", Name(format)}, {"説明", description}, {"拡張子", extension}}));
  }
  return FittedEntry(
      Filled("      --format=形式     {一覧}のどれかで書き出します", {{"一覧", Listed(items)}}));
}

std::string DeckHeaderNote() {
  const std::span<const NotesFormat> formats = NotesFormats();
  const std::string deck = InUserLanguage("資料");
  const std::string usual = formats.front().deckHeader(deck);
  std::vector<std::string> headers;
  for (const NotesFormat& format : formats) {
    std::string header = format.deckHeader(deck);
    if (header.empty() || header == usual) continue;
    header.erase(header.find_last_not_of("\r\n") + 1);
    headers.push_back(Filled("{形式}は「{見出し}」", {{"形式", Name(format)}, {"見出し", header}}));
  }
  if (headers.empty()) return {};
  return Filled("({見出しの一覧})", {{"見出しの一覧", Listed(headers)}});
}

}  // namespace command
