// The read window gives the file's bytes whatever the order of the views:
// reads that start small after a jump and grow as the views go on, views
// across the end of what one read brought, and the end of the file.
#include "zipreader/read_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

using zipreader::ReadWindow;

struct ViewCase {
  const char* name;
  std::vector<std::pair<std::uint64_t, std::size_t>> views;  // offset, count
};

constexpr std::size_t kFirst = ReadWindow::kFirstRead;
constexpr std::size_t kWhole = ReadWindow::kSize;
// Neither a multiple of a read's length nor of the whole buffer.
constexpr std::uint64_t kFileSize = 3 * kWhole + 12345;

class ReadWindowTest : public testing::TestWithParam<ViewCase> {};

TEST_P(ReadWindowTest, EveryViewHoldsTheFileBytesAtItsOffset) {
  std::string content(kFileSize, '\0');
  std::uint32_t seed = 12345;
  for (char& c : content) {
    seed = seed * 1103515245 + 12345;
    c = static_cast<char>(seed >> 24);
  }
  TempFolder folder;
  const std::string path = folder.Write("archive.bin", content);
  zipreader::fs::InputFile file;
  ASSERT_TRUE(file.Open(path));
  ReadWindow window(file);
  for (const auto& [offset, count] : GetParam().views) {
    SCOPED_TRACE(testing::Message() << "view at " << offset << ", " << count << " bytes");
    std::size_t got = 0;
    const unsigned char* data = window.View(offset, count, got);
    ASSERT_NE(data, nullptr);
    const std::size_t expected =
        offset >= kFileSize ? 0 : std::min<std::uint64_t>(count, kFileSize - offset);
    ASSERT_EQ(got, expected);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), got), content.substr(offset, got));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Views, ReadWindowTest,
    testing::Values(
        // Headers far apart: each a small read, none mistaken for the end.
        ViewCase{"JumpsAhead", {{0, 30}, {kWhole + 7, 30}, {2 * kWhole + 3, 30}}},
        // Across the end of a small read, then of the doubled ones after it.
        ViewCase{"GoesOnAcrossReads",
                 {{100, 30},
                  {kFirst - 10, 30},
                  {kFirst + 100, 3 * kFirst},
                  {4 * kFirst, 30},
                  {8 * kFirst, kWhole},
                  {8 * kFirst + kWhole - 5, kWhole}}},
        // Just past what a small read brought: the next read goes on from there.
        ViewCase{"JustPastARead", {{50, 30}, {50 + kFirst + 1, 30}, {50 + 3 * kFirst, 30}}},
        // Back to the start after the end, and a whole buffer there.
        ViewCase{"GoesBack", {{2 * kWhole, 30}, {10, kWhole}, {5, 30}}},
        // The end of the file: short views, and none past it.
        ViewCase{"TheEnd",
                 {{kFileSize - 100, 30},
                  {kFileSize - 20, 30},
                  {kFileSize - 5, kWhole},
                  {kFileSize, 30},
                  {kFileSize - kFirst - 3, kWhole}}},
        // Read a whole buffer's worth at a time, as a large entry is.
        ViewCase{"LargeEntry",
                 {{0, kWhole}, {kWhole, kWhole}, {2 * kWhole, kWhole}, {3 * kWhole, kWhole}}}),
    [](const testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

}  // namespace
