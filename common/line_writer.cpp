/*
 * Joins lines into blocks of at most 64 KiB for the sink, passing longer lines through uncopied.
 */
#include "common/line_writer.h"

bool WriteLinesTo(const std::vector<std::string>& lines, const ByteSink& write) {
  constexpr std::size_t kBufferSize = 1 << 16;
  std::string buffer;
  buffer.reserve(kBufferSize);
  for (const std::string& line : lines) {
    if (buffer.size() + line.size() + 2 > kBufferSize) {
      if (!write(buffer.data(), buffer.size())) return false;
      buffer.clear();
      if (line.size() + 2 > kBufferSize) {
        if (!write(line.data(), line.size())) return false;
        // The buffer was just emptied, so this line end directly follows its line in the next
        // write.
        buffer += "\r\n";
        continue;
      }
    }
    buffer += line;
    buffer += "\r\n";
  }
  return write(buffer.data(), buffer.size());
}
