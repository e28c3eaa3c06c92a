// Splitting of a Windows command line into arguments.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// All arguments, the program path first. Separators are runs of characters
// 0x01 to 0x20; a double quote opens a stretch that runs to the next one (or
// the end), quotes are dropped, there is no escape character, and empty
// quoted pairs before an argument are skipped. The same rules split the
// ANSI command line (bytes) and the UTF-16 one (code units).
template <class Char>
std::vector<std::basic_string<Char>> SplitCommandLineOf(std::basic_string_view<Char> line) {
  // Bytes compare as unsigned: 0x80 and above never separate.
  const auto isSeparator = [](Char c) {
    const auto u = static_cast<std::make_unsigned_t<Char>>(c);
    return u >= 0x01 && u <= 0x20;
  };
  std::vector<std::basic_string<Char>> arguments;
  std::size_t i = 0;
  const std::size_t n = line.size();
  for (;;) {
    // Skip separators and empty quoted pairs before an argument.
    for (;;) {
      while (i < n && isSeparator(line[i])) ++i;
      if (i + 1 < n && line[i] == '"' && line[i + 1] == '"') {
        i += 2;
        continue;
      }
      break;
    }
    if (i >= n) break;
    std::basic_string<Char> argument;
    while (i < n && !isSeparator(line[i])) {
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
