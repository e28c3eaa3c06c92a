// Runs a test under a chosen system code page. On POSIX the test selects it;
// on Windows it can only be the system's own, so tests that need another one
// are skipped there.
#pragma once

#include <gtest/gtest.h>

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/posix/codepage_posix.h"
#endif

inline bool UseCodePage(const std::string& name) {
#ifdef _WIN32
  const unsigned wanted = name == "CP932" ? 932u : name == "UTF-8" ? 65001u : 0u;
  return GetACP() == wanted;
#else
  platform::posix::SelectCodePage(name);
  return true;
#endif
}

inline void RestoreCodePage() {
#ifndef _WIN32
  platform::posix::SelectCodePage("");
#endif
}

// Fixture parameterised by code page name.
class CodePageTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (!UseCodePage(GetParam())) GTEST_SKIP() << "needs the " << GetParam() << " code page";
  }
  void TearDown() override { RestoreCodePage(); }
};

// Fixtures for tests written for one code page.
template <const char* kName>
class FixedCodePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!UseCodePage(kName)) GTEST_SKIP() << "needs the " << kName << " code page";
  }
  void TearDown() override { RestoreCodePage(); }
};

inline constexpr char kUtf8[] = "UTF-8";
inline constexpr char kCp932[] = "CP932";
using Utf8Test = FixedCodePageTest<kUtf8>;
using Cp932Test = FixedCodePageTest<kCp932>;

inline std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}
