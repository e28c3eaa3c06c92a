// Character-aware search in a code page: a match never starts on
// the second byte of a double-byte character. Character boundaries are found
// by walking from the start of `text`.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/code_page.h"

// First occurrence of `sub` in `text` at or after `from`, byte for byte, or
// npos. An empty `sub` is never found.
std::size_t FindBytes(std::string_view text, std::string_view sub, std::size_t from = 0);

// Searches in `codePage`, whose lead bytes it keeps at hand for long texts
// and repeated searches.
class CharSearcher {
 public:
  explicit CharSearcher(const platform::CodePage& codePage);

  bool IsLead(unsigned char b) const { return lead_[b]; }
  // False for UTF-8 and single-byte code pages: every byte starts a character.
  bool HasLeadBytes() const { return hasLeadBytes_; }

  // First match of `sub` in `text` at or after `from`, or npos. The walk
  // starts at `from`, which counts as a character boundary, exactly as if
  // the text had been cut there. An empty `sub` is never found.
  std::size_t Find(std::string_view text, std::string_view sub, std::size_t from = 0) const;

  // True when `pos` starts a character of `text`, given that `known` (<= pos)
  // does. Looks back only as far as the run of lead-byte values before `pos`.
  bool IsBoundary(const char* text, std::size_t known, std::size_t pos) const;

  // The first character boundary at or after `pos`, given that `known`
  // (<= pos) is one. A position past the end of the text may result.
  std::size_t BoundaryAtOrAfter(const char* text, std::size_t known, std::size_t pos) const {
    return IsBoundary(text, known, pos) ? pos : pos + 1;
  }

 private:
  std::array<bool, 256> lead_{};
  bool hasLeadBytes_ = false;
};
