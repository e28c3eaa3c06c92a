/*
 * Checks the line made from a caught exception: its prefix and line end, a message kept to one
 * line, and the cut to a fixed buffer.
 */
#include "zipreader/report_text.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

namespace {

TEST(ReportTextTest, ExceptionLineSaysOutOfMemoryOnlyForAFailedAllocation) {
  EXPECT_STREQ(zipreader::ExceptionLine(std::bad_alloc()).text, "error: out of memory\n");
  EXPECT_STREQ(zipreader::ExceptionLine(std::runtime_error("cannot map the file")).text,
               "error: cannot map the file\n");
  EXPECT_STREQ(zipreader::ExceptionLine(std::runtime_error("two\nlines")).text,
               "error: two?lines\n");

  // A long text is cut to the fixed buffer, still ending its line.
  const std::string line = zipreader::ExceptionLine(std::length_error(std::string(400, 'x'))).text;
  EXPECT_EQ(line.rfind("error: xxx", 0), 0u);
  // The array also holds the closing NUL, so the longest text is one shorter than the array.
  EXPECT_EQ(line.size(), sizeof zipreader::ExceptionLine::text - 1);
  EXPECT_EQ(line.back(), '\n');
}

}  // namespace
