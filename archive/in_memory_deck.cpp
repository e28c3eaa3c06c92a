#include "archive/in_memory_deck.h"

#include <string>
#include <utility>
#include <vector>

#include "common/app_error.h"
#include "zipreader/archive_parts.h"
#include "zipreader/report_text.h"

namespace {

// Tells the problems of a deck in memory as in_place_deck.cpp tells those of
// a deck in a file: held back while the deck opens, the last one then giving
// the reason it cannot be opened, and cut short past the libraries' limit.
class MemoryProblemReport : public zipreader::Listener {
 public:
  explicit MemoryProblemReport(UserInterface& ui) : ui_(ui) {}

  void Report(zipreader::Problem problem, std::string_view subject,
              std::string_view detail) override {
    if (opening_) {
      held_.push_back(
          {problem, std::string(detail), zipreader::ProblemLine(problem, subject, detail)});
      return;
    }
    Show(zipreader::ProblemLine(problem, subject, detail));
  }

  void Opened() {
    opening_ = false;
    for (const Held& held : held_) Show(held.line);
    held_.clear();
  }

  UiText Reason() const {
    if (held_.empty() || held_.back().problem == zipreader::Problem::NotZip)
      return UiText::Own("ZIP書庫ではないか、途中で切れています");
    return UiText::Own("ZIP書庫が壊れています: ") + UiText::Narrow(held_.back().detail);
  }

 private:
  struct Held {
    zipreader::Problem problem;
    std::string detail;
    std::string line;
  };

  void Show(const std::string& line) {
    if (shown_ > zipreader::ReportText::kMaxListedProblems) return;
    const bool last = shown_++ == zipreader::ReportText::kMaxListedProblems;
    ui_.ShowReport(UiText::Narrow(last ? "error: more entries with problems not listed\n" : line),
                   UiText::Own("ZIP書庫"));
  }

  UserInterface& ui_;
  bool opening_ = true;
  std::size_t shown_ = 0;
  std::vector<Held> held_;
};

class InMemoryDeck : public DeckParts {
 public:
  InMemoryDeck(std::string_view deck, const std::string& name, UserInterface& ui) : report_(ui) {
    parts_ = zipreader::ArchiveParts::OpenMemory(deck.data(), deck.size(), name, report_);
    if (!parts_) throw AppError(report_.Reason());
    report_.Opened();
  }

  std::unique_ptr<platform::FileContent> Part(std::string_view name) override {
    std::string content;
    if (!parts_->Read(name, content)) return nullptr;
    return std::make_unique<platform::ReadFileContent>(std::move(content));
  }

 private:
  MemoryProblemReport report_;  // told by the parts, so it goes after them
  std::unique_ptr<zipreader::ArchiveParts> parts_;
};

}  // namespace

std::unique_ptr<DeckParts> OpenDeckInMemory(std::string_view deck, const std::string& name,
                                            UserInterface& ui) {
  return std::make_unique<InMemoryDeck>(deck, name, ui);
}
