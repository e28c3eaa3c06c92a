// Leaving out header, date and footer shapes changes nothing for notes parts
// without them: every notes part of the fixture decks cleans to exactly the
// bytes the cleaning gave before, in both code pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "notes/clean_notes_text.h"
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

class FixtureNotesParts : public CodePageTest {};

TEST_P(FixtureNotesParts, CleanAsBefore) {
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
      const std::string bytes = ReadWholeFile(part.path().string());
      const auto text = Outcome([&] { return Utf8ToAnsi(TextAfterFirstLine(bytes)); });
      if (!text) continue;
      any = true;
      ASSERT_EQ(Outcome([&] { return CleanNotesText(*text); }),
                Outcome([&] { return reference::CleanNotesBody(*text); }))
          << part.path().filename();
    }
  }
  EXPECT_TRUE(any) << "no notes parts in " << FIXTURES_DIR;
}

INSTANTIATE_TEST_SUITE_P(CodePages, FixtureNotesParts, ::testing::Values("UTF-8", "CP932"));

}  // namespace
