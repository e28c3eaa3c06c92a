// The program's texts in the user's language. The Japanese texts in the
// source are the message keys; a message catalogue (the .mo files msgfmt
// builds) gives the text for any other language. A Japanese locale shows the
// keys themselves; every other locale without a catalogue of its own falls
// back to the English one, the plain C locale included.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/ui_text.h"

namespace platform::posix {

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

// The catalogue languages to try, best first, for the locale named by the
// first set one of LC_ALL, LC_MESSAGES and LANG ("ja_JP.UTF-8" gives "ja_JP",
// "ja"; "de_DE.UTF-8" gives "de_DE", "de", "en"; unset, "C" or "POSIX" give
// "en").
std::vector<std::string> CatalogLanguages(const char* lcAll, const char* lcMessages,
                                          const char* lang);

// The folders that hold the catalogues, each ending with "/": the installed
// program's PREFIX/share/locale/ and, for a program run from its build
// folder, locale/ beside it.
std::vector<std::string> CatalogFolders(const std::string& programFolder);

// The catalogue of the user's language, read once from the environment and
// the catalogue folders; null when the keys themselves are to be shown.
const MessageCatalog* UserCatalog();

// `ownText` (UTF-8) in the user's language, still UTF-8.
std::string InUserLanguage(std::string_view ownText);

// A text for the terminal: the program's own pieces in the user's language,
// all of it in the system code page.
std::string TerminalText(const UiText& text);

}  // namespace platform::posix
