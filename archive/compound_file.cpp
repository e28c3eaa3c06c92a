/*
 * Tells what kind of compound file lies behind a read callback. ClassifyCompoundFile checks the
 * header, then has a CompoundReader walk the chain of directory sectors, taking names from each
 * sector and asking the file allocation table (FAT) for the next. The gathered names decide the
 * answer. A directory that breaks off early is judged by the names found up to there.
 */
#include "archive/compound_file.h"

#include <cstring>
#include <map>
#include <set>
#include <string_view>

namespace {

constexpr char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
// The table starts at 0x4C, so 109 entries of 4 bytes end exactly at byte 512, the header's end.
constexpr std::size_t kHeaderFatEntries = 109;
constexpr std::size_t kDirectoryEntrySize = 128;
// No deck's directory is longer; a longer chain is a loop or a lie.
constexpr std::size_t kMaxDirectorySectors = 4096;

std::uint32_t Le32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::uint16_t Le16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// A directory entry's name, its UTF-16 units narrowed (the names looked for
// are ASCII).
std::string EntryName(std::string_view entry) {
  // The length at 0x40 counts bytes; capping it at 64 keeps a false length from reading past the
  // name field.
  const std::size_t bytes = std::min<std::size_t>(Le16(entry, 0x40), 64);
  std::string name;
  for (std::size_t i = 0; i + 1 < bytes; i += 2) {
    const std::uint16_t unit = Le16(entry, i);
    if (unit == 0) break;
    name += unit < 0x80 ? static_cast<char>(unit) : '?';
  }
  return name;
}

class CompoundReader {
 public:
  CompoundReader(const ReadBytesAt& read, std::string header, unsigned shift)
      : read_(read), header_(std::move(header)), sectorSize_(std::size_t{1} << shift) {}

  // Sector 0 follows the header's own sector: with 512-byte sectors, sector 2 starts at 1536. A
  // short read gives an empty string, so callers never index into a partial sector.
  std::string Sector(std::uint32_t sector) {
    const std::uint64_t offset = (static_cast<std::uint64_t>(sector) + 1) * sectorSize_;
    std::string bytes = read_(offset, sectorSize_);
    return bytes.size() == sectorSize_ ? bytes : std::string();
  }

  // The sector after `sector` in its chain; kEndOfChain where it cannot be had.
  std::uint32_t Next(std::uint32_t sector) {
    // With 512-byte sectors a FAT sector holds 128 links: sector 300 is looked up in FAT sector 2
    // of the header's list, at entry 44, byte 176.
    const std::size_t perSector = sectorSize_ / 4;
    const std::size_t fatIndex = sector / perSector;
    if (fatIndex >= kHeaderFatEntries) return kEndOfChain;
    // A directory of many sectors asks the same FAT sector again and again.
    const std::uint32_t fatSector = Le32(header_, 0x4C + 4 * fatIndex);
    auto cached = fats_.find(fatSector);
    // A failed read is kept too, as an empty string, so it is not tried again.
    if (cached == fats_.end()) cached = fats_.emplace(fatSector, Sector(fatSector)).first;
    const std::string& fat = cached->second;
    if (fat.empty()) return kEndOfChain;
    return Le32(fat, 4 * (sector % perSector));
  }

  std::set<std::string> StreamNames() {
    std::set<std::string> names;
    std::set<std::uint32_t> seen;
    std::uint32_t sector = Le32(header_, 0x30);
    // Values from 0xFFFFFFF9 up, the end mark among them, stop the walk.
    for (std::size_t n = 0; n < kMaxDirectorySectors && sector < kEndOfChain - 5; ++n) {
      // A chain that comes back to a sector is a loop: nothing new follows.
      if (!seen.insert(sector).second) break;
      const std::string bytes = Sector(sector);
      if (bytes.empty()) break;
      for (std::size_t at = 0; at + kDirectoryEntrySize <= bytes.size(); at += kDirectoryEntrySize)
        names.insert(EntryName(std::string_view(bytes).substr(at, kDirectoryEntrySize)));
      sector = Next(sector);
    }
    return names;
  }

 private:
  // Held by reference: the callback must outlive the reader.
  const ReadBytesAt& read_;
  std::string header_;
  std::size_t sectorSize_;
  std::map<std::uint32_t, std::string> fats_;
};

}  // namespace

CompoundKind ClassifyCompoundFile(const ReadBytesAt& read) {
  std::string header = read(0, kCompoundHeaderSize);
  if (header.size() < 8 || std::memcmp(header.data(), kSignature, 8) != 0)
    return CompoundKind::kNotCompound;
  // The signature matched but the header is cut short; the fixed offsets read below need all 512
  // bytes.
  if (header.size() < kCompoundHeaderSize) return CompoundKind::kOther;
  const unsigned shift = Le16(header, 0x1E);
  // Only 512-byte (9) and 4096-byte (12) sectors pass, which also keeps the shift in range.
  if (shift != 9 && shift != 12) return CompoundKind::kOther;
  CompoundReader reader(read, std::move(header), shift);
  const std::set<std::string> names = reader.StreamNames();
  if (names.count("EncryptionInfo") != 0 || names.count("EncryptedPackage") != 0)
    return CompoundKind::kEncryptedDeck;
  if (names.count("PowerPoint Document") != 0) return CompoundKind::kLegacyPowerPoint;
  return CompoundKind::kOther;
}
