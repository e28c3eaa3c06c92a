/*
 * Both functions have TerminalText produce the bytes and escape controls afterwards; a report is
 * split into lines between those two steps.
 */
#include "messages/message_lines.h"

#include "messages/control_escapes.h"
#include "messages/terminal_text.h"

namespace messages {

std::string MessageLine(const UiText& text, const platform::CodePage& codePage,
                        const Language& language) {
  return EscapeControls(TerminalText(text, codePage, language));
}

std::vector<std::string> ReportLines(const UiText& text, const UiText& caption,
                                     const platform::CodePage& codePage, const Language& language) {
  const std::string prefix = caption.empty()
                                 ? std::string()
                                 : EscapeControls(TerminalText(caption, codePage, language)) + ": ";
  // Escaping waits until after the split, since line ends are controls too: "a\r\nb\n" loses its
  // final '\n' here, then gives "a" and "b".
  std::string report = TerminalText(text, codePage, language);
  while (!report.empty() && (report.back() == '\n' || report.back() == '\r')) report.pop_back();
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    // The last line has no '\n' after it, so an empty report still yields one line, the prefix
    // alone.
    const std::size_t end = report.find('\n', start);
    std::string line =
        report.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(prefix + EscapeControls(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace messages
