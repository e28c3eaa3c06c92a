// The notes fuzzers run each input in UTF-8 or CP932, chosen by its first
// byte, so that the double-byte paths are fuzzed too.
#pragma once

#include <cstdint>

#include "platform/posix/codepage_posix.h"

inline const platform::CodePage& FuzzCodePage(std::uint8_t selector) {
  static const platform::CodePage utf8 = platform::posix::CodePageNamed("UTF-8");
  static const platform::CodePage cp932 = platform::posix::CodePageNamed("CP932");
  return selector & 1 ? cp932 : utf8;
}
