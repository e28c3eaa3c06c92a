#include "compound_writer.h"

#include <cstdint>

namespace {

constexpr std::size_t kSector = 512;
constexpr std::uint32_t kFree = 0xFFFFFFFF, kEndOfChain = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD;

void Put16(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

// Header, one sector of the allocation table (sector 0) and the directory
// after it (sectors 1 on, four entries each), chained in the table.
std::string BuildCompoundFile(const std::vector<std::string>& streamNames) {
  std::vector<std::string> names = {"Root Entry"};
  names.insert(names.end(), streamNames.begin(), streamNames.end());
  const std::size_t directorySectors = (names.size() + 3) / 4;

  std::string header(kSector, '\0');
  header.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
  Put16(header, 0x18, 0x3E);    // minor version
  Put16(header, 0x1A, 3);       // major version: 512-byte sectors
  Put16(header, 0x1C, 0xFFFE);  // little-endian
  Put16(header, 0x1E, 9);       // sector shift
  Put16(header, 0x20, 6);       // mini sector shift
  Put32(header, 0x2C, 1);       // sectors of the allocation table
  Put32(header, 0x30, 1);       // first directory sector
  Put32(header, 0x38, 4096);    // mini stream cutoff
  Put32(header, 0x3C, kEndOfChain);
  Put32(header, 0x44, kEndOfChain);
  for (std::size_t i = 0; i < 109; ++i) Put32(header, 0x4C + 4 * i, i == 0 ? 0 : kFree);

  std::string fat(kSector, '\xFF');
  Put32(fat, 0, kFatSector);
  for (std::size_t s = 1; s <= directorySectors; ++s)
    Put32(fat, 4 * s, s == directorySectors ? kEndOfChain : static_cast<std::uint32_t>(s + 1));

  std::string directory(directorySectors * kSector, '\0');
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::size_t at = i * 128;
    for (std::size_t c = 0; c < names[i].size(); ++c)
      Put16(directory, at + 2 * c, static_cast<unsigned char>(names[i][c]));
    Put16(directory, at + 0x40, static_cast<std::uint16_t>(2 * (names[i].size() + 1)));
    directory[at + 0x42] = i == 0 ? 5 : 2;  // root storage, then streams
    Put32(directory, at + 0x44, kFree);
    // The streams hang off the root as a chain of right siblings.
    Put32(directory, at + 0x48,
          i > 0 && i + 1 < names.size() ? static_cast<std::uint32_t>(i + 1) : kFree);
    Put32(directory, at + 0x4C, i == 0 && names.size() > 1 ? 1 : kFree);
    Put32(directory, at + 0x74, kEndOfChain);
  }
  return header + fat + directory;
}
