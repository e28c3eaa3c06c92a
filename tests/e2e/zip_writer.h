// A small ZIP writer for hand-built archives: stored entries only, with the
// odd features the end-to-end cases need (traditional encryption, symbolic
// links, a wrong checksum) and any entry name, hostile ones included.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct ZipEntry {
  ZipEntry(std::string entryName, std::string bytes)
      : name(std::move(entryName)), data(std::move(bytes)) {}

  std::string name;
  std::string data;
  // Traditional PKWARE encryption with this password when not empty.
  std::string password;
  // A Unix symbolic link whose target is `data`.
  bool symlink = false;
  // Store a checksum that does not match the data.
  bool wrongCrc = false;
};

std::string BuildZip(const std::vector<ZipEntry>& entries);

// A deck whose slide k (untitled, listed k-th by its presentation with id
// 255 + k) links notesSlidek.xml holding the paragraphs notes[k-1];
// an empty list gives a slide without a notes link.
std::vector<ZipEntry> MiniDeck(const std::vector<std::vector<std::string>>& notes);
