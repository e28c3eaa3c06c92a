// The outcome of a batch as the exit status tells it.
#include <gtest/gtest.h>

#include "app/batch_outcome.h"
#include "common/app_error.h"
#include "support/recording_ui.h"
#include "support/user_paths.h"

namespace {

// A deck named "report…" makes the archiver report through the user
// interface the runner was built over; one named "error…" stops the batch.
DeckRunner FakeRunnerOver(UserInterface& ui) {
  // The runner keeps a reference to `ui`, which must outlive it. A report returns normally, so the
  // batch goes on to its next deck; the throw is what ends it.
  return [&ui](const UserPath& deck) {
    if (deck.bytes().starts_with("report")) ui.ShowReport(UiText::Narrow("CRC error"), UiText::Own("7-zip32.dllより"));
    if (deck.bytes().starts_with("error")) throw AppError(UiText::Own("カウント文字列不正エラー"));
  };
}

// An error outranks what came before it: in ErrorAfterReport the first deck has already reported,
// yet the status is 1 and not 2.
TEST(BatchOutcome, ReportsAndRejectionsGiveTwoAnErrorOne) {
  const struct {
    const char* name;
    std::initializer_list<const char*> arguments;
    BatchOutcome outcome;
    int exitStatus;
  } cases[] = {
      {"NoArguments", {}, BatchOutcome::kClean, 0},
      {"CleanDecks", {"a.pptx", "b.pptx"}, BatchOutcome::kClean, 0},
      {"Rejected", {"a.pptx", "b.ppt"}, BatchOutcome::kFinishedWithReports, 2},
      {"OnlyRejected", {"notes.txt"}, BatchOutcome::kFinishedWithReports, 2},
      {"Reported", {"report.pptx", "b.pptx"}, BatchOutcome::kFinishedWithReports, 2},
      {"ErrorAfterReport", {"report.pptx", "error.pptx"}, BatchOutcome::kStoppedByError, 1},
      {"ErrorBeforeRejection", {"error.pptx", "b.ppt"}, BatchOutcome::kStoppedByError, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingUi ui;
    // The factory is passed, not a finished runner, so that RunBatchForOutcome chooses the
    // interface the decks report through.
    const BatchOutcome outcome = RunBatchForOutcome(UserPaths(c.arguments), FakeRunnerOver, ui);
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(ExitStatusOf(outcome), c.exitStatus);
  }
}

// Noting a report must not swallow it.
TEST(BatchOutcome, EveryBoxStillReachesTheUser) {
  RecordingUi ui;
  // This answers the Confirm inside the runner; the `true` has to come back through the interface
  // the runner was given.
  ui.answers = {true};
  const auto makeRunner = [](UserInterface& noting) -> DeckRunner {
    return [&noting](const UserPath&) {
      noting.ShowReport(UiText::Narrow("CRC error"), UiText::Own("Zip32.dllからの情報"));
      noting.ShowMessage(UiText::Narrow("message"));
      EXPECT_TRUE(noting.Confirm(UiText::Narrow("overwrite?")));
      throw AppError(UiText::Narrow("stop"));
    };
  };
  RunBatchForOutcome(UserPaths({"a.pptx"}), makeRunner, ui);
  std::vector<std::string> shown;
  // An empty caption leaves the joining space at the end, hence "message message " in the expected
  // list.
  for (const auto& s : ui.shown) shown.push_back(s.kind + " " + s.text + " " + s.caption);
  // The thrown "stop" comes last and is shown with a period added.
  EXPECT_EQ(shown, (std::vector<std::string>{"report CRC error Zip32.dllからの情報", "message message ",
                                             "confirm overwrite? ", "error stop. "}));
}

}  // namespace
