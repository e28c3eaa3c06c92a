/*
 * Splits a command line in one pass, first skipping what lies between arguments and then
 * collecting one argument up to the next separator outside quotes.
 */
#include "app/command_line.h"

namespace {
bool IsSeparator(unsigned char b) { return b >= 0x01 && b <= 0x20; }
}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> arguments;
  std::size_t i = 0;
  const std::size_t n = line.size();
  for (;;) {
    // Skip separators and empty quoted pairs before an argument.
    for (;;) {
      while (i < n && IsSeparator(static_cast<unsigned char>(line[i]))) ++i;
      // Pairs inside an argument are handled by the loop below: `"" d"e f"g` gives the single
      // argument `de fg`.
      if (i + 1 < n && line[i] == '"' && line[i + 1] == '"') {
        i += 2;
        continue;
      }
      break;
    }
    if (i >= n) break;
    std::string argument;
    while (i < n && !IsSeparator(static_cast<unsigned char>(line[i]))) {
      if (line[i] == '"') {
        ++i;
        while (i < n && line[i] != '"') argument += line[i++];
        if (i < n) ++i;  // the closing quote
      } else {
        argument += line[i++];
      }
    }
    arguments.push_back(std::move(argument));
  }
  return arguments;
}
