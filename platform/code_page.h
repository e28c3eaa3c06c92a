// Code pages, as values the caller holds and passes: the narrow text a
// conversion writes is in the code page it is given, never in one the
// process selected. On POSIX a code page is what iconv knows by a name; on
// Windows one the system knows by its number.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class CodePage {
 public:
  // UTF-8 on POSIX (no lead bytes; conversions written directly).
  static CodePage Utf8();

  // The name iconv knows it by (POSIX), or its number in decimal (Windows).
  const std::string& name() const { return name_; }
  // The system's number of it (Windows); 0 on POSIX.
  unsigned number() const { return number_; }
  // True when `b` starts a double-byte character.
  bool IsLeadByte(unsigned char b) const { return lead_[b]; }
  // False for UTF-8 and single-byte code pages: every byte starts a character.
  bool hasLeadBytes() const { return hasLeadBytes_; }
  // True when conversion to it gives UTF-8 with U+FFFD for a lone surrogate:
  // then UTF-8 text may skip the round trip through UTF-16.
  bool convertsAsUtf8() const { return convertsAsUtf8_; }

  // For the platform's implementation, which knows its lead bytes.
  CodePage(std::string name, unsigned number, bool convertsAsUtf8,
           const std::array<bool, 256>& lead);

 private:
  std::string name_;
  unsigned number_ = 0;
  bool convertsAsUtf8_ = false;
  bool hasLeadBytes_ = false;
  std::array<bool, 256> lead_{};
};

// The code page the host's settings name, read, never set: on POSIX the
// character set of the locale the host has set (UTF-8 where that knows only
// ASCII, or is one iconv does not know); on Windows the ANSI code page.
CodePage SystemCodePage();

// The code page named `name` ("UTF-8", "CP932"), where this platform has
// it; null where it has not. POSIX and web builds.
std::optional<CodePage> KnownCodePage(const std::string& name);

// The program's own UTF-8 text in `codePage` (for a terminal, or a page).
std::string OwnTextToCodePage(std::string_view utf8, const CodePage& codePage);

// Converts UTF-16 to one code page and counts the characters it had no
// place for, which became its default character ("?"; best fit where the
// system defines one). One converter serves one thread at a time; it keeps
// what the system needs for the conversion (an iconv handle on POSIX).
class NarrowConverter {
 public:
  explicit NarrowConverter(const CodePage& codePage);
  ~NarrowConverter();
  NarrowConverter(const NarrowConverter&) = delete;
  NarrowConverter& operator=(const NarrowConverter&) = delete;

  const CodePage& codePage() const { return codePage_; }
  std::string Convert(const char16_t* units, std::size_t count);
  // Characters replaced by all conversions so far. Always 0 on Windows,
  // whose program never reports them.
  std::size_t replaced() const { return replaced_; }

 private:
  struct Handle;
  CodePage codePage_;
  std::unique_ptr<Handle> handle_;
  std::size_t replaced_ = 0;
};

// UTF-16 to `codePage` once, for a caller that does not count replacements.
std::string WideToNarrow(const CodePage& codePage, const char16_t* units, std::size_t count);

// Case mapping in `codePage`: never the second byte of a double-byte
// character.
std::string UpperCase(const CodePage& codePage, std::string_view text);
std::string LowerCase(const CodePage& codePage, std::string_view text);

}  // namespace platform
