#include "app/batch_outcome.h"

namespace {

// Passes every box on and remembers whether an archiver report was among them.
class ReportNotingUi : public UserInterface {
 public:
  explicit ReportNotingUi(UserInterface& shown) : shown_(shown) {}
  void ShowMessage(const UiText& text) override { shown_.ShowMessage(text); }
  bool Confirm(const UiText& question) override { return shown_.Confirm(question); }
  void ShowReport(const UiText& text, const UiText& caption) override {
    reported_ = true;
    shown_.ShowReport(text, caption);
  }
  void ShowError(const UiText& text) override { shown_.ShowError(text); }
  bool reported() const { return reported_; }

 private:
  UserInterface& shown_;
  bool reported_ = false;
};

}  // namespace

BatchOutcome RunBatchForOutcome(const std::vector<UserPath>& arguments,
                                const std::function<DeckRunner(UserInterface&)>& makeRunner,
                                UserInterface& ui) {
  ReportNotingUi noting(ui);
  const DeckRunner runDeck = makeRunner(noting);
  std::size_t decksRun = 0;
  const DeckRunner countingRunner = [&](const UserPath& deckPath) {
    ++decksRun;
    runDeck(deckPath);
  };
  if (!RunBatch(arguments, countingRunner, noting)) return BatchOutcome::kStoppedByError;
  // A batch that ended normally ran every argument it did not reject, so the
  // rule that tells decks from the rest stays in FormCreate alone.
  const bool rejected = decksRun < arguments.size();
  return noting.reported() || rejected ? BatchOutcome::kFinishedWithReports : BatchOutcome::kClean;
}

int ExitStatusOf(BatchOutcome outcome) {
  switch (outcome) {
    case BatchOutcome::kClean: return 0;
    case BatchOutcome::kFinishedWithReports: return 2;
    case BatchOutcome::kStoppedByError: return 1;
  }
  return 1;
}
