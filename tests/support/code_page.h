// Runs a test in a chosen code page, which the test passes to what it calls.
// On POSIX any that iconv knows; on Windows only the system's own, so tests
// that need another one are skipped there.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/code_page.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/posix/codepage_posix.h"
#endif

// The code page named "UTF-8" or "CP932"; null where the test cannot have it.
inline std::optional<platform::CodePage> CodePageForTest(const std::string& name) {
#ifdef _WIN32
  const unsigned wanted = name == "CP932" ? 932u : name == "UTF-8" ? 65001u : 0u;
  if (GetACP() != wanted) return std::nullopt;
  return platform::SystemCodePage();
#else
  return platform::posix::CodePageNamed(name);
#endif
}

// Holds the test's code page and a converter to it.
class CodePageFixture {
 protected:
  bool Use(const std::string& name) {
    page_ = CodePageForTest(name);
    if (page_) converter_.emplace(*page_);
    return page_.has_value();
  }
  const platform::CodePage& codePage() const { return *page_; }
  platform::NarrowConverter& converter() { return *converter_; }

 private:
  std::optional<platform::CodePage> page_;
  std::optional<platform::NarrowConverter> converter_;
};

// Fixture parameterised by code page name.
class CodePageTest : public ::testing::TestWithParam<std::string>, protected CodePageFixture {
 protected:
  void SetUp() override {
    if (!Use(GetParam())) GTEST_SKIP() << "needs the " << GetParam() << " code page";
  }
};

// Fixtures for tests written for one code page.
template <const char* kName>
class FixedCodePageTest : public ::testing::Test, protected CodePageFixture {
 protected:
  void SetUp() override {
    if (!Use(kName)) GTEST_SKIP() << "needs the " << kName << " code page";
  }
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
