// A message catalogue in the GNU .mo format, as msgfmt writes it: the
// translations of the program's own texts into one language.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace messages {

class MessageCatalog {
 public:
  // Null when `bytes` is not a well-formed catalogue.
  static std::optional<MessageCatalog> Parse(std::string_view bytes);
  // The translation of `key`, or null when the catalogue has none.
  const std::string* Find(std::string_view key) const;
  // Every translation, by its key.
  const std::unordered_map<std::string, std::string>& texts() const { return texts_; }

 private:
  std::unordered_map<std::string, std::string> texts_;
};

}  // namespace messages
