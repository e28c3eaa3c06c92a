// The notes fuzzers run each input under UTF-8 or CP932, chosen by its
// first byte, so that the double-byte paths are fuzzed too.
#pragma once

#include <cstdint>

#include "platform/posix/codepage_posix.h"

inline void SelectFuzzCodePage(std::uint8_t selector) {
  static int current = -1;
  const int wanted = selector & 1;
  if (wanted == current) return;
  platform::posix::SelectCodePage(wanted ? "CP932" : "UTF-8");
  current = wanted;
}
