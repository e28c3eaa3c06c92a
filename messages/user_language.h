// The program's texts in the user's language. The Japanese texts in the
// source are the message keys, shown as they are under a Japanese locale;
// every other locale, the plain C locale included, gets English from the
// catalogue built into the program (po/en.po), so that no file has to be
// found at run time.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "common/ui_text.h"

#include "messages/message_catalog.h"

namespace messages {

// Whether the locale named by the first set one of LC_ALL, LC_MESSAGES and
// LANG is a Japanese one ("ja", "ja_JP.UTF-8", "ja_JP.eucJP"...).
bool IsJapaneseLocale(const char* lcAll, const char* lcMessages, const char* lang);

// The catalogue of the user's language, chosen once from the environment;
// null when the keys themselves are to be shown.
const MessageCatalog* UserCatalog();

// `ownText` (UTF-8) in the user's language, still UTF-8.
std::string InUserLanguage(std::string_view ownText);

// The language a host shows the program's texts in: the user's, as the
// command takes it from its environment, or English whatever the
// environment says, as a library inside another program (the Python
// package) must, since the environment is its host's and not its own.
class Language {
 public:
  static Language User();
  static Language English();
  // The keys themselves, whatever the environment says (a page or a
  // package asked for Japanese).
  static Language Japanese();
  // `ownText` (UTF-8) in this language, still UTF-8.
  std::string Of(std::string_view ownText) const;
  // `text` joined, its own pieces in this language and its narrow pieces
  // as they are: UTF-8 where those are.
  std::string Of(const UiText& text) const;
  // Every text of the program's own in this language, by its key (the
  // Japanese text): for a host that shows texts of its own from the
  // catalogue (the web page). Empty for Japanese, whose keys are the texts.
  const std::unordered_map<std::string, std::string>& Texts() const;

 private:
  explicit Language(const MessageCatalog* catalog) : catalog_(catalog) {}
  const MessageCatalog* catalog_;  // null: the keys themselves
};

}  // namespace messages
