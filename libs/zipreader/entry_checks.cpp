/*
 * Turns a central directory record into the entry the listener is shown, and settles from the
 * records alone whether it is refused. One check takes the range worked out for the local record,
 * the other the flags, method and attributes; each gives the first problem it finds, or nothing.
 * Joining name parts gives the key by which entries for the same file are matched.
 */
#include "zipreader/entry_checks.h"

#include "zipreader/file_system.h"
#include "zipreader/zip_format.h"

namespace zipreader {

using namespace zip;

Entry DescribeEntry(const CentralRecord& record, std::string& internal, std::string& display,
                    bool& converted) {
  const bool utf8 = (record.flags & kFlagUtf8) != 0;
  converted = fs::EntryNameToInternal(record.name, utf8, internal);
  display = converted ? fs::InternalToDisplay(internal) : record.name;

  Entry entry;
  entry.storedName = record.name;
  entry.displayName = display;
  entry.size = record.size;
  entry.compressedSize = record.compressedSize;
  // From the converted name: in a double-byte code page the last byte of a
  // name can be 0x5C, a backslash, as the second half of a character.
  const std::string_view name = converted ? std::string_view(internal) : record.name;
  const char last = name.empty() ? '\0' : name.back();
  // A closing slash makes a folder whatever the size; the DOS attribute does so only for an empty
  // entry, so one with data stays a file.
  entry.directory = last == '/' || last == '\\' ||
                    ((record.externalAttributes & kDosDirectory) != 0 && record.size == 0);
  return entry;
}

std::optional<Refusal> RefusalForRecords(const EntryRange& range) {
  if (range.status == RangeStatus::Damaged)
    return Refusal{Problem::DamagedEntry, "local header or data outside the archive"};
  if (range.status == RangeStatus::Overlapping) return Refusal{Problem::OverlappingData, {}};
  if (range.localNameDiffers) return Refusal{Problem::NameMismatch, {}};
  return std::nullopt;
}

std::optional<Refusal> RefusalForContent(const CentralRecord& record, const EntryRange& range,
                                         bool directory) {
  // Either record's flags are enough. The AES method is caught here, or it would be told as an
  // unsupported method below.
  if (((record.flags | range.localFlags) & (kFlagEncrypted | kFlagStrongEncryption)) != 0 ||
      record.method == kMethodAes)
    return Refusal{Problem::Encrypted, {}};
  if (((record.externalAttributes >> kUnixModeShift) & kUnixTypeMask) == kUnixSymbolicLink)
    return Refusal{Problem::SymbolicLink, {}};
  if (!directory && record.method != kMethodStored && record.method != kMethodDeflate)
    return Refusal{Problem::UnsupportedMethod, "method " + std::to_string(record.method)};
  return std::nullopt;
}

std::string JoinedParts(const std::vector<std::string_view>& parts, std::size_t from) {
  std::string key;
  for (std::size_t i = from; i < parts.size(); ++i) {
    // Parts "a", "b", "c" from 1 give "b/c"; a `from` past the last part gives an empty key.
    if (!key.empty()) key += '/';
    key += parts[i];
  }
  return key;
}

}  // namespace zipreader
