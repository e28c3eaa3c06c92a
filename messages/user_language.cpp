/*
 * Reduces the choice of language to one pointer, a catalogue or null, which each Language carries
 * and looks texts up through. The environment is read on the first UserCatalog call and the answer
 * kept, so later changes to the variables have no effect.
 */
#include "messages/user_language.h"

#include <cstdlib>
#include <optional>

#include "messages/english_catalog.h"

namespace messages {
namespace {

// "ll_CC.codeset@modifier" → "ll_CC".
std::string WithoutCodesetAndModifier(std::string_view locale) {
  return std::string(locale.substr(0, locale.find_first_of(".@")));
}

// An empty variable counts as unset, so LC_ALL="" leaves the choice to LC_MESSAGES.
const char* SetOrNull(const char* value) { return value && *value ? value : nullptr; }

}  // namespace

bool IsJapaneseLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  const char* locale = SetOrNull(lcAll)        ? lcAll
                       : SetOrNull(lcMessages) ? lcMessages
                                               : SetOrNull(lang);
  if (!locale) return false;
  const std::string name = WithoutCodesetAndModifier(locale);
  // The underscore keeps out longer names that merely begin with "ja"; "ja_JP.eucJP" arrives here
  // as "ja_JP" and matches.
  return name == "ja" || name.starts_with("ja_");
}

// The built-in English catalogue, parsed once; null only if the build
// embedded a broken one.
const MessageCatalog* EnglishCatalog() {
  static const std::optional<MessageCatalog> catalog = MessageCatalog::Parse(EnglishCatalogBytes());
  return catalog ? &*catalog : nullptr;
}

const MessageCatalog* UserCatalog() {
  static const bool japanese =
      IsJapaneseLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
  return japanese ? nullptr : EnglishCatalog();
}

std::string InUserLanguage(std::string_view ownText) { return Language::User().Of(ownText); }

Language Language::User() { return Language(UserCatalog()); }

// A catalogue that failed to parse is null here, which shows the keys just as Japanese() does.
Language Language::English() { return Language(EnglishCatalog()); }

Language Language::Japanese() { return Language(nullptr); }

const std::unordered_map<std::string, std::string>& Language::Texts() const {
  // Static because the caller gets a reference that must outlive this call.
  static const std::unordered_map<std::string, std::string> none;
  return catalog_ ? catalog_->texts() : none;
}

std::string Language::Of(std::string_view ownText) const {
  // With no catalogue, or no entry found, the key itself is the result.
  const std::string* translated = catalog_ ? catalog_->Find(ownText) : nullptr;
  return translated ? *translated : std::string(ownText);
}

std::string Language::Of(const UiText& text) const {
  std::string joined;
  for (const UiText::Piece& piece : text.pieces())
    joined += piece.encoding == UiText::Encoding::kOwnUtf8 ? Of(piece.bytes) : piece.bytes;
  return joined;
}

}  // namespace messages
