#include "app/deck_workers.h"

#include <signal.h>

#include <map>
#include <optional>

#include "app/run_folder_files.h"
#include "app/worker_messages.h"
#include "common/app_error.h"
#include "notes/deck_run.h"
#include "platform/posix/command/interrupt_posix.h"
#include "platform/posix/command/worker_posix.h"

namespace {

using platform::posix::Channel;
using platform::posix::Worker;
namespace wm = worker_message;

// A worker's life: deck after deck until the batch closes the channel.
int WorkerMain(const Channel& toBatch, const std::string& scratchFolder,
               const DeckSettings& settings) {
  RunFolderFiles files;
  ChannelUserInterface ui(toBatch);
  std::string message;
  try {
    while (toBatch.Receive(message)) {
      DeckEntry deck;
      if (!wm::TakeDeck(message, deck)) return 1;
      std::string notes;
      const DeckResult result =
          RunCommandDeck(deck, scratchFolder, settings, ui, files,
                         [&notes](const std::string& bytes) { notes += bytes; });
      if (!notes.empty()) toBatch.Send(std::string(1, wm::kNotes) + notes);
      toBatch.Send(
          std::string{wm::kEnd, static_cast<char>(result.end), result.reported ? '1' : '0'});
    }
  } catch (const RunInterrupted&) {
    return 1;
  }
  if (!files.FinishRemovals().empty()) ui.ShowMessage(FolderNotRemovedText());
  return 0;
}

class WorkerPool {
 public:
  WorkerPool(const std::vector<DeckEntry>& decks, const DeckSettings& settings,
             const std::string& runFolder, const platform::posix::Terminal& terminal,
             BatchTally& tally)
      : decks_(decks),
        settings_(settings),
        runFolder_(runFolder),
        terminal_(terminal),
        tally_(tally) {
    // Room for every worker at once: they are kept by address.
    workers_.reserve(settings_.switches.jobs);
  }

  ~WorkerPool() {
    // On a signal the workers stop at their next file operation; without
    // one they have ended already.
    for (Running& worker : workers_) {
      if (worker.alive && platform::posix::PendingInterrupt() != 0)
        ::kill(worker.worker.pid, SIGTERM);
    }
    for (Running& worker : workers_)
      if (worker.alive) platform::posix::FinishWorker(worker.worker);
  }

  void Run() {
    while (platform::posix::PendingInterrupt() == 0 && (next_ < decks_.size() || !slots_.empty())) {
      while (next_ < decks_.size() && slots_.size() < Window() && Dispatch()) {
      }
      if (slots_.empty()) {
        // No worker could be started at all: the deck runs here.
        RunHere(next_++);
        continue;
      }
      ServeOne();
    }
    for (Running& worker : workers_)
      if (worker.alive) Channel(worker.worker.fd).EndSending();
    for (Running& worker : workers_)
      if (worker.alive) ServeUntilEnd(worker);
  }

 private:
  struct Running {
    Worker worker;
    bool alive = true;
    bool busy = false;
    std::size_t deck = 0;
  };
  // A message or a report about a deck.
  struct Held {
    UiText text;
    std::optional<UiText> reportCaption;
  };
  // A deck handed to a worker, until it is retired in argument order.
  struct Slot {
    std::size_t worker = 0;
    bool finished = false;
    DeckResult result;
    std::vector<Held> held;  // its messages, held until it is first
    std::string notes;
    std::optional<UiText> question;
  };

  // Decks may finish ahead of a slow one before them, up to this many.
  std::size_t Window() const { return settings_.switches.jobs * 8; }

  bool Dispatch() {
    Running* idle = nullptr;
    for (Running& worker : workers_)
      if (worker.alive && !worker.busy) idle = &worker;
    if (idle == nullptr && workers_.size() < settings_.switches.jobs) idle = Start();
    if (idle == nullptr) return false;
    const std::size_t index = next_++;
    if (!settings_.switches.quiet && settings_.showProgress)
      terminal_.ShowProgress(ProgressLine(index, decks_.size(), decks_[index].shown));
    Channel(idle->worker.fd).Send(wm::DeckMessage(decks_[index]));
    idle->busy = true;
    idle->deck = index;
    Slot slot;
    slot.worker = static_cast<std::size_t>(idle - workers_.data());
    slots_.emplace(index, std::move(slot));
    return true;
  }

  Running* Start() {
    const std::string scratch = runFolder_ + "/worker" + std::to_string(workers_.size());
    const Worker worker = platform::posix::StartWorker(
        [&](const Channel& toBatch) { return WorkerMain(toBatch, scratch, settings_); });
    if (worker.pid < 0) return nullptr;
    workers_.push_back({worker});
    return &workers_.back();
  }

  void RunHere(std::size_t index) {
    RunFolderFiles files;
    const std::unique_ptr<UserInterface> ui = terminal_.For(UiText::Narrow(decks_[index].shown));
    tally_.Count(RunCommandDeck(decks_[index], runFolder_ + "/deck", settings_, *ui, files,
                                WriteToStandardOutput));
    files.FinishRemovals();
  }

  // Answers the question of the first deck not yet retired, or handles one
  // message from any busy worker.
  void ServeOne() {
    Slot& first = slots_.begin()->second;
    if (first.question) {
      const bool yes = terminal_.Confirm(*first.question);
      first.question.reset();
      Channel(workers_[first.worker].worker.fd).Send(std::string{wm::kAnswer, yes ? '1' : '0'});
      return;
    }
    std::vector<int> fds;
    std::vector<Running*> busy;
    for (Running& worker : workers_) {
      if (!worker.alive || !worker.busy) continue;
      fds.push_back(worker.worker.fd);
      busy.push_back(&worker);
    }
    const std::size_t ready = platform::posix::WaitForReadable(fds);
    if (ready >= busy.size()) return;
    Handle(*busy[ready]);
  }

  // One message of a busy worker, or its unexpected end.
  void Handle(Running& worker) {
    Slot& slot = slots_.at(worker.deck);
    std::string message;
    if (!Channel(worker.worker.fd).Receive(message)) {
      worker.alive = false;
      platform::posix::FinishWorker(worker.worker);
      if (platform::posix::PendingInterrupt() != 0) return;
      slot.held.push_back({UiText::Own("処理が異常終了しました。"), std::nullopt});
      slot.result.end = DeckEnd::kFailed;
      slot.finished = true;
      RetireInOrder();
      return;
    }
    std::string_view rest(message);
    const char kind = rest.empty() ? '\0' : rest.front();
    if (!rest.empty()) rest.remove_prefix(1);
    switch (kind) {
      case wm::kMessage: Hold(worker.deck, {wm::TakeText(rest), std::nullopt}); break;
      case wm::kReport: {
        const UiText text = wm::TakeText(rest);
        Hold(worker.deck, {text, wm::TakeText(rest)});
        break;
      }
      case wm::kQuestion: slot.question = wm::TakeText(rest); break;
      case wm::kNotes: slot.notes = std::string(rest); break;
      case wm::kEnd:
        if (rest.size() >= 2) slot.result = {static_cast<DeckEnd>(rest[0]), rest[1] == '1'};
        slot.finished = true;
        worker.busy = false;
        RetireInOrder();
        break;
      default: break;
    }
  }

  void Show(std::size_t index, const Held& held) const {
    const UiText subject = UiText::Narrow(decks_[index].shown);
    if (held.reportCaption)
      terminal_.ShowReport(subject, held.text, *held.reportCaption);
    else
      terminal_.ShowMessage(subject, held.text);
  }

  // Shown at once for the first deck not yet retired, else when it is first.
  void Hold(std::size_t index, Held held) {
    if (slots_.begin()->first == index)
      Show(index, held);
    else
      slots_.at(index).held.push_back(std::move(held));
  }

  void ShowHeld(std::size_t index, Slot& slot) {
    for (const Held& held : slot.held) Show(index, held);
    slot.held.clear();
  }

  // Decks leave in argument order, each with its notes for standard output;
  // the next deck's held messages are shown once it is first.
  void RetireInOrder() {
    while (!slots_.empty()) {
      auto first = slots_.begin();
      ShowHeld(first->first, first->second);
      if (!first->second.finished) return;
      Slot& slot = first->second;
      if (!slot.notes.empty()) {
        try {
          WriteToStandardOutput(slot.notes);
        } catch (const AppError& error) {
          terminal_.ShowMessage(UiText(), error.text());
          slot.result.end = DeckEnd::kFailed;
        } catch (const RunInterrupted&) {
          return;
        }
      }
      tally_.Count(slot.result);
      slots_.erase(first);
    }
  }

  // Once it has no more decks: the worker's last messages (a scratch folder
  // it could not remove), then its end.
  void ServeUntilEnd(Running& worker) {
    std::string message;
    while (platform::posix::PendingInterrupt() == 0 && Channel(worker.worker.fd).Receive(message)) {
      std::string_view rest(message);
      if (rest.empty() || rest.front() != wm::kMessage) continue;
      rest.remove_prefix(1);
      terminal_.ShowMessage(UiText(), wm::TakeText(rest));
      tally_.Skip();
    }
    platform::posix::FinishWorker(worker.worker);
    worker.alive = false;
  }

  const std::vector<DeckEntry>& decks_;
  const DeckSettings& settings_;
  const std::string runFolder_;
  const platform::posix::Terminal& terminal_;
  BatchTally& tally_;
  std::vector<Running> workers_;
  std::map<std::size_t, Slot> slots_;
  std::size_t next_ = 0;
};

}  // namespace

std::string ProgressLine(std::size_t index, std::size_t count, const std::string& shown) {
  return "[" + std::to_string(index + 1) + "/" + std::to_string(count) + "] " + shown;
}

void RunInWorkers(const std::vector<DeckEntry>& decks, const DeckSettings& settings,
                  const std::string& runFolder, const platform::posix::Terminal& terminal,
                  BatchTally& tally) {
  WorkerPool pool(decks, settings, runFolder, terminal, tally);
  pool.Run();
}
