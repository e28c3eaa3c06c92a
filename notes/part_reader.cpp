#include "notes/part_reader.h"

#include <cstring>

#include "platform/platform.h"

std::string TextAfterFirstLine(std::string content) {
  // A byte 0x1A ends text input, as if the file ended there.
  if (const void* eof = std::memchr(content.data(), 0x1A, content.size()))
    content.resize(static_cast<const char*>(eof) - content.data());

  std::size_t start;
  const std::size_t lineEnd = content.find_first_of("\r\n");
  if (lineEnd != std::string::npos) {
    start = lineEnd + 1;
    if (content[lineEnd] == '\r' && start < content.size() && content[start] == '\n') ++start;
  } else if (content.starts_with("<?xml")) {
    const std::size_t close = content.find("?>");
    if (close == std::string::npos) return {};
    start = close + 2;
  } else {
    return {};
  }
  // In place: a notes part can be tens of megabytes.
  content.erase(0, start);
  return content;
}

std::string ReadTextAfterFirstLine(const std::string& path) {
  return TextAfterFirstLine(platform::ReadFileBytes(path));
}
