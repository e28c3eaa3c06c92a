/*
 * Breaks an archive entry's name into path parts and stops at the first fault it meets. Faults of
 * the whole name are looked for first, then each part is judged in turn, with the device and
 * character checks applied only under the Windows rules. Letters are compared as ASCII bytes, so
 * the verdict does not depend on the locale. The parts point into the caller's name, whose bytes
 * must outlive them.
 */
#include "zipreader/entry_path.h"

#include <cstring>

namespace zipreader {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Taking the byte as unsigned matters: where char is signed, UTF-8 bytes from 0x80 up are negative
// and would pass for control characters.
bool IsControl(unsigned char c) { return c < 0x20; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Only `text` is folded, so `upper` must already be in capitals.
bool EqualsUpper(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (Upper(text[i]) != upper[i]) return false;
  return true;
}

// The device name Windows sees in a part: what stands before the first dot,
// without trailing spaces ("nul.txt", "CON .log", "com1").
bool IsReservedDevice(std::string_view part) {
  // Without a dot, find gives npos and substr keeps the whole part.
  std::string_view base = part.substr(0, part.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  static const char* const kNames[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (const char* name : kNames)
    if (EqualsUpper(base, name)) return true;
  if (base.size() < 4) return false;
  std::string_view stem = base.substr(0, 3);
  if (!EqualsUpper(stem, "COM") && !EqualsUpper(stem, "LPT")) return false;
  // "com1.log" leaves "1" here and is reserved; "com10" leaves "10" and is an ordinary name.
  std::string_view number = base.substr(3);
  if (number.size() == 1 && number[0] >= '0' && number[0] <= '9') return true;
  // Superscript one, two and three (UTF-8) count as digits here too.
  return number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3";
}

// `part` must not be empty, because back() is read; SplitEntryName skips empty parts before
// calling.
NameVerdict CheckWindowsPart(std::string_view part) {
  for (char c : part) {
    unsigned char b = static_cast<unsigned char>(c);
    if (IsControl(b) || std::strchr("<>:\"|?*", c) != nullptr) return NameVerdict::BadCharacter;
  }
  if (part.back() == '.' || part.back() == ' ') return NameVerdict::TrailingDotOrSpace;
  if (IsReservedDevice(part)) return NameVerdict::ReservedDevice;
  return NameVerdict::Ok;
}

}  // namespace

NameVerdict SplitEntryName(std::string_view name, fs::NameRules rules,
                           std::vector<std::string_view>& parts) {
  parts.clear();
  if (name.find('\0') != std::string_view::npos) return NameVerdict::BadCharacter;
  if (!name.empty() && IsSeparator(name.front())) return NameVerdict::Absolute;
  // A drive letter ("C:x", "C:/x") is absolute or drive-relative on Windows;
  // refused everywhere so an archive means the same on every platform.
  if (name.size() >= 2 && name[1] == ':' && IsAsciiLetter(name[0])) return NameVerdict::Absolute;

  std::size_t start = 0;
  // Equality is allowed so that "a/" ends in one empty part, which is dropped; for "a", start
  // becomes 2 and the loop ends.
  while (start <= name.size()) {
    std::size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    std::string_view part = name.substr(start, end - start);
    // Moved on before the checks, as `continue` would otherwise see the same part forever.
    start = end + 1;
    if (part.empty() || part == ".") continue;
    // Refused even where it would stay inside, as in "a/../b"; `parts` then still holds "a", so
    // use it only on Ok.
    if (part == "..") return NameVerdict::ParentReference;
    if (rules == fs::NameRules::Windows) {
      NameVerdict verdict = CheckWindowsPart(part);
      if (verdict != NameVerdict::Ok) return verdict;
    }
    parts.push_back(part);
  }
  return parts.empty() ? NameVerdict::Empty : NameVerdict::Ok;
}

const char* NameVerdictText(NameVerdict verdict) {
  switch (verdict) {
    case NameVerdict::Ok: return "name accepted";
    case NameVerdict::Empty: return "empty name";
    case NameVerdict::Absolute: return "absolute path, not written";
    case NameVerdict::ParentReference: return "path leads out of the target folder, not written";
    case NameVerdict::BadCharacter:
      return "name holds a character not allowed in file names, not written";
    case NameVerdict::TrailingDotOrSpace: return "name part ends with a dot or space, not written";
    case NameVerdict::ReservedDevice: return "name is a reserved device name, not written";
  }
  // Reached only by a value outside the enumerators.
  return "invalid name";
}

}  // namespace zipreader
