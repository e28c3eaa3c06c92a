// The program's texts in the user's language. The Japanese texts in the
// source are the message keys, shown as they are under a Japanese locale;
// every other locale, the plain C locale included, gets English from the
// catalogue built into the program (po/en.po), so that no file has to be
// found at run time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/ui_text.h"
#include "platform/code_page.h"

namespace command {

// A message catalogue in the GNU .mo format.
class MessageCatalog {
 public:
  // Null when `bytes` is not a well-formed catalogue.
  static std::optional<MessageCatalog> Parse(std::string_view bytes);
  // The translation of `key`, or null when the catalogue has none.
  const std::string* Find(std::string_view key) const;

 private:
  std::unordered_map<std::string, std::string> texts_;
};

// The English catalogue, as msgfmt compiled it at build time.
std::string_view EnglishCatalogBytes();

// Whether the locale named by the first set one of LC_ALL, LC_MESSAGES and
// LANG is a Japanese one ("ja", "ja_JP.UTF-8", "ja_JP.eucJP"...).
bool IsJapaneseLocale(const char* lcAll, const char* lcMessages, const char* lang);

// The catalogue of the user's language, chosen once from the environment;
// null when the keys themselves are to be shown.
const MessageCatalog* UserCatalog();

// `ownText` (UTF-8) in the user's language, still UTF-8.
std::string InUserLanguage(std::string_view ownText);

// A text for the terminal: the program's own pieces in the user's language,
// all of it in `codePage` (where the other pieces are already).
std::string TerminalText(const UiText& text, const platform::CodePage& codePage);

}  // namespace command
