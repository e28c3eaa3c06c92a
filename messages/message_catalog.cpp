#include "messages/message_catalog.h"

#include <cstdint>

namespace messages {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;

// Reads the catalogue's 32-bit words in the byte order its magic number shows.
class Words {
 public:
  explicit Words(std::string_view bytes) : bytes_(bytes) {}
  bool Read(std::size_t offset, std::uint32_t& value) const {
    if (offset > bytes_.size() || bytes_.size() - offset < 4) return false;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data() + offset);
    value = swapped_ ? (std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 |
                        std::uint32_t{b[2]} << 8 | b[3])
                     : (std::uint32_t{b[3]} << 24 | std::uint32_t{b[2]} << 16 |
                        std::uint32_t{b[1]} << 8 | b[0]);
    return true;
  }
  void SetSwapped(bool swapped) { swapped_ = swapped; }
  // The string a table entry (length, offset) at `entry` describes.
  bool String(std::size_t entry, std::string_view& text) const {
    std::uint32_t length = 0, offset = 0;
    if (!Read(entry, length) || !Read(entry + 4, offset)) return false;
    if (offset > bytes_.size() || bytes_.size() - offset < length) return false;
    text = bytes_.substr(offset, length);
    return true;
  }

 private:
  std::string_view bytes_;
  bool swapped_ = false;
};

}  // namespace

std::optional<MessageCatalog> MessageCatalog::Parse(std::string_view bytes) {
  Words words(bytes);
  std::uint32_t magic = 0;
  if (!words.Read(0, magic)) return std::nullopt;
  if (magic != kMagic) {
    words.SetSwapped(true);
    if (!words.Read(0, magic) || magic != kMagic) return std::nullopt;
  }
  std::uint32_t count = 0, keys = 0, texts = 0;
  if (!words.Read(8, count) || !words.Read(12, keys) || !words.Read(16, texts)) return std::nullopt;
  MessageCatalog catalog;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string_view key, text;
    if (!words.String(keys + std::size_t{i} * 8, key) ||
        !words.String(texts + std::size_t{i} * 8, text))
      return std::nullopt;
    // A plural entry holds its forms one after the other: the first is the
    // singular, the only form our texts use.
    key = key.substr(0, key.find('\0'));
    text = text.substr(0, text.find('\0'));
    if (!key.empty()) catalog.texts_.emplace(key, text);  // the empty key is the header
  }
  return catalog;
}

const std::string* MessageCatalog::Find(std::string_view key) const {
  const auto found = texts_.find(std::string(key));
  return found == texts_.end() ? nullptr : &found->second;
}

}  // namespace messages
