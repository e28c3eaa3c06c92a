#include "notes/part_reader.h"

#include <cstring>

std::string_view TextAfterFirstLine(std::string_view content) {
  // A byte 0x1A ends text input, as if the file ended there.
  if (const void* eof = std::memchr(content.data(), 0x1A, content.size()))
    content = content.substr(0, static_cast<const char*>(eof) - content.data());

  const std::size_t lineEnd = content.find_first_of("\r\n");
  if (lineEnd != std::string_view::npos) {
    std::size_t start = lineEnd + 1;
    if (content[lineEnd] == '\r' && start < content.size() && content[start] == '\n') ++start;
    return content.substr(start);
  }
  // .NET-based writers put a UTF-8 byte-order mark before the declaration.
  if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
  if (!content.starts_with("<?xml")) return {};
  const std::size_t close = content.find("?>");
  return close == std::string_view::npos ? std::string_view() : content.substr(close + 2);
}
