/*
 * Reduces each key to a hash and lets the set's insert result tell a first sighting from a repeat.
 */
#include "zipreader/seen_files.h"

namespace zipreader {
namespace {

// FNV-1a, 64 bits.
std::uint64_t Hash(std::string_view key) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (char c : key) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3u;
  }
  return hash;
}

}  // namespace

bool SeenFiles::Add(std::string_view key) { return hashes_.insert(Hash(key)).second; }

}  // namespace zipreader
