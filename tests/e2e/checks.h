// Assertions that keep failure output readable for multi-kilobyte outputs and
// for standard error holding several messages.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>

// Byte equality; on a mismatch shows where the two first differ.
inline testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  auto around = [at](const std::string& s) {
    std::size_t from = at < 60 ? 0 : at - 60;
    return testing::PrintToString(s.substr(from, 120));
  };
  return testing::AssertionFailure()
         << "sizes " << actual.size() << " (actual) and " << expected.size()
         << " (expected), first difference at byte " << at << "\n  actual:   " << around(actual)
         << "\n  expected: " << around(expected);
}

// The first line of `errors` that holds an archiver's report under
// `caption` ("orvindalmquessa: deck: caption: ..."), or "" if none.
inline std::string ReportLine(const std::string& errors, const std::string& caption) {
  std::istringstream in(errors);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("orvindalmquessa: ", 0) == 0 &&
        line.find(": " + caption + ": ") != std::string::npos)
      return line;
  }
  return "";
}

inline bool ContainsErrorWord(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text.find("error") != std::string::npos;
}
