#include "command/deck_driver.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <string>

#include "command/in_order.h"
#include "concurrency/thread.h"
#include "platform/signals.h"
#include "platform/system_reasons.h"

namespace command {
namespace {

using platform::PendingSignal;

// A deck's boxes, kept in argument order.
class OrderedUi : public UserInterface {
 public:
  OrderedUi(InOrder& order, std::size_t index, const Terminal& terminal, UiText subject)
      : order_(order), index_(index), terminal_(terminal), subject_(std::move(subject)) {}
  void ShowMessage(const UiText& text) override {
    // Held output may outlive this object: it keeps its own copies.
    order_.Say(index_, [&terminal = terminal_, subject = subject_, text] {
      terminal.ShowMessage(subject, text);
    });
  }
  void ShowError(const UiText& text) override { ShowMessage(text); }
  void ShowReport(const UiText& text, const UiText& caption) override {
    order_.Say(index_, [&terminal = terminal_, subject = subject_, text, caption] {
      terminal.ShowReport(subject, text, caption);
    });
  }
  bool Confirm(const UiText& question) override {
    return order_.WaitForTurn(index_) && terminal_.Confirm(question);
  }

 private:
  InOrder& order_;
  std::size_t index_;
  const Terminal& terminal_;
  UiText subject_;
};

class Batch {
 public:
  Batch(const std::vector<BatchItem>& items, const DriveSetup& setup, BatchTally& tally)
      : items_(items),
        setup_(setup),
        tally_(tally),
        order_(items.size(), 4 * std::max(1u, setup.jobs),
               [this](std::size_t index) { ShowProgress(index); }) {
    std::size_t decks = 0;
    for (const BatchItem& item : items) {
      if (item.isDeck) ++decks;
      deckNumbers_.push_back(decks);
    }
    deckCount_ = decks;
    ShowProgress(0);
  }

  // Takes item after item until none is left or the run stops.
  void Work() {
    for (;;) {
      const std::size_t index = next_++;
      if (index >= items_.size() || PendingSignal() != 0 || !order_.WaitToStart(index)) break;
      try {
        RunItem(index);
      } catch (const RunInterrupted&) {
        order_.Stop();
        break;
      }
      order_.Finish(index);
    }
  }

  void Stop() { order_.Stop(); }

  // Where the standard output that the decks' notes shared ends, once
  // every deck has finished.
  void EndOutput() {
    const std::string_view end = setup_.settings.switches.format->outputEnd;
    if (outputBegun_ && !end.empty()) WriteOut(lastWritten_, end);
  }

 private:
  void RunItem(std::size_t index) {
    const BatchItem& item = items_[index];
    if (!item.isDeck) return Report(index, item.report);
    OrderedUi ui(order_, index, setup_.terminal, UiText::Narrow(item.deck.shown));
    DeckVoice voice{ui, [this, index](std::string bytes) { WriteNotes(index, std::move(bytes)); }};
    DeckResult result;
    try {
      result = RunCommandDeck(item.deck, setup_.settings, voice, setup_.files);
    } catch (const std::bad_alloc&) {
      ui.ShowMessage(UiText::Own("メモリが不足しています"));
      result.end = DeckEnd::kFailed;
    }
    tally_.Count(result);
  }

  void Report(std::size_t index, const ArgumentReport& report) {
    using Verdict = ArgumentReport::Verdict;
    if (report.verdict == Verdict::kFailed) tally_.Fail();
    if (report.verdict == Verdict::kSkipped) tally_.MarkIncomplete();
    if (report.verdict == Verdict::kNoted && !setup_.settings.switches.verbose) return;
    order_.Say(index, [this, report] { setup_.terminal.ShowMessage(report.subject, report.text); });
  }

  // Notes for standard output, in argument order: the first deck's after
  // what the format writes where an output begins.
  void WriteNotes(std::size_t index, std::string bytes) {
    const std::string shown = items_[index].deck.shown;
    order_.Say(index, [this, shown, bytes = std::move(bytes)] {
      lastWritten_ = shown;
      const std::string_view begin = setup_.settings.switches.format->outputBegin;
      if (!outputBegun_) {
        outputBegun_ = true;
        if (!begin.empty() && !WriteOut(shown, begin)) return;
      }
      WriteOut(shown, bytes);
    });
  }

  // False when the bytes did not go out. A reader that went away ends the
  // run quietly, as a closed pipe ends cat.
  bool WriteOut(const std::string& shown, std::string_view bytes) {
    if (PendingSignal() != 0) return false;
    const Status written = setup_.terminal.WriteOutput(bytes);
    if (written.ok()) return true;
    if (platform::IsInterrupted(written)) return false;
    if (platform::IsBrokenPipe(written)) {
      platform::NoteBrokenPipe();
      return false;
    }
    setup_.terminal.ShowMessage(UiText::Narrow(shown), UiText::Own("標準出力に書き込めません: ") +
                                                           UiText::Narrow(written.reason()));
    tally_.Fail();
    return false;
  }

  void ShowProgress(std::size_t index) {
    if (!setup_.showProgress || index >= items_.size() || !items_[index].isDeck) return;
    // Appended piece by piece: "[" + a temporary string makes g++ 12 warn
    // (-Wrestrict) about the insert at its front, wrongly.
    std::string line = "[";
    line += std::to_string(deckNumbers_[index]);
    line += '/';
    line += std::to_string(deckCount_);
    line += "] ";
    line += items_[index].deck.shown;
    setup_.terminal.ShowProgress(line);
  }

  const std::vector<BatchItem>& items_;
  const DriveSetup& setup_;
  BatchTally& tally_;
  std::vector<std::size_t> deckNumbers_;
  std::size_t deckCount_ = 0;
  std::atomic<std::size_t> next_{0};
  InOrder order_;
  // Touched only by what InOrder writes, one at a time.
  bool outputBegun_ = false;
  std::string lastWritten_;
};

}  // namespace

void DriveBatch(const std::vector<BatchItem>& items, const DriveSetup& setup, BatchTally& tally) {
  if (items.empty()) return;
  Batch batch(items, setup, tally);
  const unsigned threads =
      static_cast<unsigned>(std::min<std::size_t>(std::max(1u, setup.jobs), items.size()));
  platform::EndCounter ended;
  {
    std::vector<concurrency::Thread> workers(threads);
    for (concurrency::Thread& worker : workers) {
      const auto work = [&batch, &ended] {
        batch.Work();
        ended.Add();
      };
      if (!worker.Start(work)) work();  // no thread to be had: here and now
    }
    // Signals are taken here, in the wait; the workers see them at their
    // next file operation or wait, and end there.
    if (!ended.WaitFor(threads)) batch.Stop();
  }  // the workers end here
  batch.EndOutput();
}

}  // namespace command
