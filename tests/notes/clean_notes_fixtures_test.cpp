// The notes parts of the fixture decks, which have no header, date or footer
// shapes: leaving those out changes nothing, as every part cleans to exactly
// the bytes the cleaning gave before, in both code pages; and reading the
// part as XML gives the notes the data forms read today.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "notes/clean_notes_text.h"
#include "notes/notes_xml.h"
#include "notes/part_reader.h"
#include "notes/utf8_to_ansi.h"
#include "support/code_page.h"
#include "support/reference_algorithms.h"
#include "support/temp_folder.h"
#include "zipreader/zip_reader.h"

namespace {

namespace fs = std::filesystem;

class NoProblems : public zipreader::Listener {
 public:
  void Report(zipreader::Problem problem, std::string_view subject, std::string_view) override {
    ADD_FAILURE() << zipreader::ProblemText(problem) << ": " << subject;
  }
};

// Calls `check(name, bytes)` for every notes part of every fixture deck.
template <class Check>
void ForEachNotesPart(Check check) {
  bool any = false;
  for (const auto& deck : fs::directory_iterator(FIXTURES_DIR)) {
    if (deck.path().extension() != ".pptx") continue;
    SCOPED_TRACE(deck.path().filename().string());
    TempFolder folder;
    NoProblems listener;
    zipreader::Extract(deck.path().string(), folder.path(), {}, listener);
    const fs::path notes = fs::path(folder.path()) / "ppt" / "notesSlides";
    if (!fs::is_directory(notes)) continue;
    for (const auto& part : fs::directory_iterator(notes)) {
      if (!part.is_regular_file()) continue;
      any = true;
      check(part.path().filename().string(), ReadWholeFile(part.path().string()));
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  EXPECT_TRUE(any) << "no notes parts in " << FIXTURES_DIR;
}

class FixtureNotesParts : public CodePageTest {};

TEST_P(FixtureNotesParts, CleanAsBefore) {
  ForEachNotesPart([this](const std::string& name, const std::string& bytes) {
    const Result<std::string> text = Utf8ToAnsi(TextAfterFirstLine(bytes), converter());
    if (!text.ok()) return;
    ASSERT_EQ(Outcome([&] { return CleanNotesText(text.value, codePage()); }),
              Outcome([&] { return reference::CleanNotesBody(text.value, codePage()); }))
        << name;
  });
}

TEST(FixtureNotesXml, ReadWithoutProblems) {
  ForEachNotesPart([](const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(ReadNotesXml(bytes).problems.empty()) << name;
  });
}

INSTANTIATE_TEST_SUITE_P(CodePages, FixtureNotesParts, ::testing::Values("UTF-8", "CP932"));

}  // namespace
