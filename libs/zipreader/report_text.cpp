/*
 * Collects report lines in one string as problems and warnings arrive, then closes it with the
 * totals. Finish appends on each call, so it belongs once, after the last Report or Warn. The free
 * functions and ExceptionLine serve callers that need a single line or a fixed buffer.
 */
#include "zipreader/report_text.h"

#include <cstring>
#include <new>

namespace zipreader {
namespace {

// Names may hold any byte; control characters would break the report's
// lines, and a zero byte would end the text for a caller reading it as a
// C string.
constexpr unsigned char kFirstPrintable = 0x20;  // below: control characters

// The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative, compare below
// the limit and turn into "?".
void AppendPrintable(std::string& text, std::string_view name) {
  for (char c : name) text += static_cast<unsigned char>(c) < kFirstPrintable ? '?' : c;
}

}  // namespace

void ReportText::Report(Problem problem, std::string_view subject, std::string_view detail) {
  // With 60 problems, 50 get a line and Finish adds one saying 10 more.
  if (listed_ == kMaxListedProblems) {
    ++unlisted_;
    return;
  }
  ++listed_;
  text_ += ProblemLine(problem, subject, detail);
}

void ReportText::Warn(Warning warning, std::string_view detail) {
  text_ += "warning: ";
  text_ += WarningText(warning);
  if (!detail.empty()) {
    text_ += ": ";
    AppendPrintable(text_, detail);
  }
  text_ += '\n';
}

const std::string& ReportText::Finish(const Summary& summary, bool testOnly) {
  if (unlisted_ > 0)
    text_ += "error: " + std::to_string(unlisted_) + " more entries with problems not listed\n";
  text_ += testOnly ? "tested " : "extracted ";
  text_ +=
      std::to_string(summary.completed) + " of " + std::to_string(summary.entries) + " entries";
  if (summary.kept > 0) text_ += ", kept " + std::to_string(summary.kept) + " existing files";
  if (summary.stopped) text_ += ", stopped on request";
  text_ += '\n';
  return text_;
}

std::string ProblemLine(Problem problem, std::string_view subject, std::string_view detail) {
  std::string line = "error: ";
  AppendPrintable(line, subject);
  line += ": ";
  line += ProblemText(problem);
  if (!detail.empty()) {
    line += ": ";
    line += detail;
  }
  line += '\n';
  return line;
}

void CopyTruncated(std::string_view text, char* output, std::size_t size) {
  if (output == nullptr || size == 0) return;
  // One byte is kept for the terminator: with size 5, "abcd" fits whole and "abcde" becomes
  // "abcd".
  const std::size_t n = text.size() < size ? text.size() : size - 1;
  std::memcpy(output, text.data(), n);
  output[n] = '\0';
}

ExceptionLine::ExceptionLine(const std::exception& exception) noexcept {
  const bool memory = dynamic_cast<const std::bad_alloc*>(&exception) != nullptr;
  const char* reason = memory ? "out of memory" : exception.what();
  std::size_t n = 0;
  for (const char* c = "error: "; *c != '\0'; ++c) text[n++] = *c;
  // Leaves room for the line end and the terminator: the last character can go to index 253,
  // followed by those two at 254 and 255.
  for (const char* c = reason; *c != '\0' && n + 2 < sizeof text; ++c)
    text[n++] = static_cast<unsigned char>(*c) < kFirstPrintable ? '?' : *c;
  text[n++] = '\n';
  text[n] = '\0';
}

}  // namespace zipreader
