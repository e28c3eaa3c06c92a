// What a compound file (the container of legacy Office files, and of
// encrypted OOXML decks) holds, told by the names of its streams: an
// encrypted deck holds "EncryptionInfo" and "EncryptedPackage", a legacy
// PowerPoint file "PowerPoint Document".
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

enum class CompoundKind {
  kNotCompound,       // no compound file signature
  kEncryptedDeck,     // a password-protected deck
  kLegacyPowerPoint,  // a PowerPoint 97-2003 file
  kOther,             // another compound file, or one whose directory cannot be read
};

// The header's size: reading this much first serves the header and the
// signature from one read.
inline constexpr std::size_t kCompoundHeaderSize = 512;

// Reads `count` bytes at `offset`; fewer at the end of the file.
using ReadBytesAt = std::function<std::string(std::uint64_t offset, std::size_t count)>;

// Reads the header, the directory's sectors and each FAT sector they need
// once, and never follows a chain further than the file could hold, so that
// a hostile file cannot make it loop.
CompoundKind ClassifyCompoundFile(const ReadBytesAt& read);
