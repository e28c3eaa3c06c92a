// Messages and reports as one line each: the report's own line ends split
// it (LF or CR LF), its trailing ones add nothing, the caption leads every
// line, and control characters cannot split or colour a line.
#include "messages/message_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using messages::MessageLine;
using messages::ReportLines;

using Lines = std::vector<std::string>;

TEST(ReportLines, OneLinePerLineOfTheReportAfterTheCaption) {
  const struct {
    std::string report;
    std::string caption;
    Lines lines;
  } cases[] = {
      {"error: a.xml: bad CRC\r\n", "ZIP archive", {"ZIP archive: error: a.xml: bad CRC"}},
      {"one\r\ntwo\nthree\n\r\n\n",
       "7-zip32.dll",
       {"7-zip32.dll: one", "7-zip32.dll: two", "7-zip32.dll: three"}},
      {"one\n\nthree", "", {"one", "", "three"}},
      {"bell\a and \x1b[31mred", "cap\ttion", {"cap\\ttion: bell\\x07 and \\x1b[31mred"}},
      {"bare\rCR", "", {"bare\\rCR"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    EXPECT_EQ(ReportLines(UiText::Narrow(c.report), UiText::Narrow(c.caption),
                          platform::CodePage::Utf8()),
              c.lines);
  }
}

TEST(MessageLine, ControlCharactersAndLineEndsEscaped) {
  EXPECT_EQ(MessageLine(UiText::Narrow("x\ny.pptx: \x1b[2J"), platform::CodePage::Utf8()),
            "x\\ny.pptx: \\x1b[2J");
}

}  // namespace
