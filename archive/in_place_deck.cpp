#include "archive/in_place_deck.h"

#include <string>
#include <utility>
#include <vector>

#include "zipreader/archive_parts.h"
#include "zipreader/report_text.h"

namespace {

// Shows each problem the reader tells about, as the library routes show
// their reports. While the deck is being opened they are held back: a deck
// that cannot be opened raises its reason instead.
class ProblemReport : public zipreader::Listener {
 public:
  explicit ProblemReport(UserInterface& ui) : ui_(ui) {}

  void Report(zipreader::Problem problem, std::string_view subject,
              std::string_view detail) override {
    if (opening_) {
      held_.push_back(
          {problem, std::string(detail), zipreader::ProblemLine(problem, subject, detail)});
      return;
    }
    Show(zipreader::ProblemLine(problem, subject, detail));
  }

  // Shows what was held back once the deck is open.
  void Opened() {
    opening_ = false;
    for (const Held& held : held_) Show(held.line);
    held_.clear();
  }

  // Why the deck could not be opened: the last problem told.
  Status Reason() const {
    const zipreader::Problem last =
        held_.empty() ? zipreader::Problem::NotZip : held_.back().problem;
    switch (last) {
      case zipreader::Problem::NotZip:
        return Status::Failure(Fault::kNotZip,
                               UiText::Own("ZIP書庫ではないか、途中で切れています"));
      case zipreader::Problem::ArchiveUnreadable:
        return Status::Failure(Fault::kOther,
                               UiText::Own("開けません: ") + UiText::Narrow(held_.back().detail));
      default:
        return Status::Failure(Fault::kDamaged, UiText::Own("ZIP書庫が壊れています: ") +
                                                    UiText::Narrow(held_.back().detail));
    }
  }

 private:
  struct Held {
    zipreader::Problem problem;
    std::string detail;
    std::string line;
  };

  // Past as many problems as the libraries list, one line says more came,
  // so that a hostile deck cannot flood the terminal.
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

// The deck's archive, from its file or from memory: the two openings of
// the reader differ in nothing else.
class InPlaceDeck : public DeckParts {
 public:
  InPlaceDeck(UserInterface& ui, std::uint64_t largestPart)
      : report_(ui), largestPart_(largestPart) {}

  template <class Open>
  static OpenedDeck Opened(UserInterface& ui, std::uint64_t largestPart, const Open& open) {
    auto deck = std::make_unique<InPlaceDeck>(ui, largestPart);
    deck->parts_ = open(deck->report_);
    if (!deck->parts_) return OpenedDeck::Error(deck->report_.Reason());
    deck->report_.Opened();
    return OpenedDeck::Of(std::move(deck));
  }

  platform::FileContentResult Part(std::string_view name) override {
    return PartBeginning(name, nullptr);
  }

  platform::FileContentResult PartBeginning(std::string_view name, const Enough& enough) override {
    if (largestPart_ != 0 && parts_->DeclaredSize(name) > largestPart_)
      return platform::FileContentResult::Error(Status::Failure(
          Fault::kTooLarge, UiText::Own("このパートは読める大きさを超えています: ") +
                                UiText::Narrow(std::string(name))));
    std::string content;
    if (!parts_->ReadUntil(name, content, enough)) return platform::FileContentResult::Of(nullptr);
    return platform::FileContentResult::Of(
        std::make_unique<platform::ReadFileContent>(std::move(content)));
  }

 private:
  ProblemReport report_;       // told by the parts, so it goes after them
  std::uint64_t largestPart_;  // 0: any size
  std::unique_ptr<zipreader::ArchiveParts> parts_;
};

}  // namespace

OpenedDeck OpenDeckInPlace(const UserPath& deck, UserInterface& ui) {
  return InPlaceDeck::Opened(ui, 0, [&](zipreader::Listener& report) {
    return zipreader::ArchiveParts::Open(deck.bytes(), report);
  });
}

DeckPartsOpener InPlaceOpener(UserInterface& ui) {
  return [&ui](const UserPath& deck) { return OpenDeckInPlace(deck, ui); };
}

OpenedDeck OpenDeckInMemory(std::string_view deck, const std::string& name, UserInterface& ui,
                            std::uint64_t largestPart) {
  return InPlaceDeck::Opened(ui, largestPart, [&](zipreader::Listener& report) {
    return zipreader::ArchiveParts::OpenMemory(deck.data(), deck.size(), name, report);
  });
}
