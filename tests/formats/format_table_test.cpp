// Every format of the table as a stream: each slide goes on to the output as
// it comes, a failed write comes back from the slide that met it, and the
// names and extensions tell the formats apart.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include "common/byte_output.h"
#include "formats/notes_formats.h"

namespace {

const platform::CodePage kUtf8 = platform::CodePage::Utf8();

SlideRecord Slide(int number) {
  SlideRecord slide;
  slide.number = number;
  slide.title = "Title " + std::to_string(number);
  slide.notes = DataNotes{"Notes of " + std::to_string(number), {}};
  return slide;
}

// Writes that fail from the `failAt`th on (counting from 1), with EIO.
class FailingOutput : public ByteOutput {
 public:
  explicit FailingOutput(int failAt) : failAt_(failAt) {}
  Status Write(std::string_view bytes) override {
    if (++writes_ >= failAt_) return Status::Error(EIO);
    bytes_ += bytes;
    return Status::Ok();
  }
  std::string bytes_;

 private:
  int failAt_;
  int writes_ = 0;
};

TEST(FormatTableTest, EachSlideGoesOnAsItComes) {
  for (const NotesFormat& format : NotesFormats()) {
    SCOPED_TRACE(std::string(format.name));
    StringOutput output;
    const auto writer = format.makeWriter("talk.pptx", kUtf8, output);
    ASSERT_TRUE(writer->Slide(Slide(1)).ok());
    const std::string first = output.Take();
    EXPECT_NE(first, "");
    ASSERT_TRUE(writer->Slide(Slide(2)).ok());
    const std::string second = output.Take();
    EXPECT_NE(second, "");

    // The same bytes as the two slides written by one writer at once.
    StringOutput whole;
    const auto again = format.makeWriter("talk.pptx", kUtf8, whole);
    ASSERT_TRUE(again->Slide(Slide(1)).ok());
    ASSERT_TRUE(again->Slide(Slide(2)).ok());
    EXPECT_EQ(whole.Take(), first + second);
  }
}

TEST(FormatTableTest, AFailedWriteComesBackFromTheSlide) {
  for (const NotesFormat& format : NotesFormats()) {
    SCOPED_TRACE(std::string(format.name));
    FailingOutput output(1);
    const auto writer = format.makeWriter("talk.pptx", kUtf8, output);
    const Status status = writer->Slide(Slide(1));
    EXPECT_EQ(status.code(), EIO);
    EXPECT_EQ(status.reason(), std::strerror(EIO));
  }
}

TEST(FormatTableTest, NamesAndExtensionsAreOwnAndTheTextComesFirst) {
  std::set<std::string_view> names, extensions;
  for (const NotesFormat& format : NotesFormats()) {
    EXPECT_TRUE(names.insert(format.name).second) << format.name;
    EXPECT_TRUE(extensions.insert(format.extension).second) << format.extension;
    EXPECT_TRUE(format.extension.starts_with(".")) << format.extension;
  }
  EXPECT_EQ(NotesFormats().front().name, "text");
}

}  // namespace
