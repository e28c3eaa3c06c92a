// The parts of the ZIP record layout the reader uses: signatures, fixed
// record sizes, flag bits, attribute bits, and little-endian field readers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zipreader/file_system.h"

namespace zipreader::zip {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kZip64EndSize = 56;
// The end record's comment length is 16 bits, so the record lies within
// this many bytes of the end of the file.
constexpr std::size_t kMaxEndSearch = 0xFFFF + kEndSize;

// A 32-bit size or offset of this value stands for the 64-bit one in the
// ZIP64 extra field, which has this id.
constexpr std::uint32_t kZip64Marker = 0xFFFFFFFFu;
constexpr std::uint16_t kZip64ExtraId = 0x0001;

constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagStrongEncryption = 0x0040;
constexpr std::uint16_t kFlagUtf8 = 0x0800;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflate = 8;
constexpr std::uint16_t kMethodAes = 99;

// External attributes: the MS-DOS attribute byte below, the Unix mode in
// the upper 16 bits (with the file type in the mode's S_IFMT bits).
constexpr std::uint32_t kDosDirectory = 0x10;
constexpr unsigned kUnixModeShift = 16;
constexpr std::uint32_t kUnixTypeMask = 0xF000;
constexpr std::uint32_t kUnixSymbolicLink = 0xA000;

inline std::uint16_t Get16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::uint32_t Get32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline std::uint64_t Get64(const unsigned char* p) {
  return static_cast<std::uint64_t>(Get32(p)) | static_cast<std::uint64_t>(Get32(p + 4)) << 32;
}

inline bool ReadExactly(fs::InputFile& file, std::uint64_t offset, void* buffer,
                        std::size_t count) {
  return file.ReadAt(offset, buffer, count) == static_cast<std::int64_t>(count);
}

}  // namespace zipreader::zip
