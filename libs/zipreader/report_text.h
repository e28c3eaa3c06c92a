// The text both archiver libraries hand back: a "warning: reason[: detail]"
// line for each departure from the format that was read all the same, one
// "error: NAME: reason[: detail]" line per problem, then one summary line.
// Warnings and the summary name no entry or path, so only a problem puts the
// word "error" (in any case) into the text.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

#include "zipreader/zip_reader.h"

namespace zipreader {

class ReportText : public Listener {
 public:
  // Problems past this many are only counted, in one last line, so a
  // hostile archive with countless bad entries cannot grow the report
  // without bound.
  static constexpr std::size_t kMaxListedProblems = 50;

  void Report(Problem problem, std::string_view subject, std::string_view detail) override;
  // "warning: reason[: detail]"; never counted against the listed problems.
  void Warn(Warning warning, std::string_view detail) override;
  // Appends the summary line and returns the whole text.
  const std::string& Finish(const Summary& summary, bool testOnly);

 private:
  std::string text_;
  std::size_t unlisted_ = 0;
  std::size_t listed_ = 0;
};

// One problem's line: "error: NAME: reason[: detail]" and a line end, with
// control characters in the name shown as "?".
std::string ProblemLine(Problem problem, std::string_view subject, std::string_view detail);

// Writes `text` into `output` as a zero-terminated string of at most `size`
// bytes in all, cutting what does not fit.
void CopyTruncated(std::string_view text, char* output, std::size_t size);

// The report line for an exception that ended a run: "error: out of memory"
// for a failed allocation, the exception's own text (cut to fit) for any
// other. Made without allocating, as memory may be what ran out.
struct ExceptionLine {
  explicit ExceptionLine(const std::exception& exception) noexcept;
  char text[256];
};

}  // namespace zipreader
