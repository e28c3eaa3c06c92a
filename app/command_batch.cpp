#include "app/command_batch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "app/batch_outcome.h"
#include "app/main.h"
#include "archive/unit_archive.h"
#include "common/app_error.h"
#include "notes/deck_run.h"
#include "platform/platform.h"
#include "platform/posix/background_removal_posix.h"
#include "platform/posix/deck_files_posix.h"
#include "platform/posix/run_folder_posix.h"
#include "platform/posix/terminal_posix.h"
#include "platform/posix/worker_posix.h"

namespace {

using platform::posix::Channel;
using platform::posix::Terminal;
using platform::posix::Worker;

const UiText kRejected = UiText::Own("pptxファイル(PowerPoint 2007形式)以外には対応できません。");
const UiText kSameName =
    UiText::Own("同じ名前のpptxファイルのノートを出力フォルダにすでに書き出したので、飛ばします。");
const UiText kNoRunFolder = UiText::Own("作業フォルダを作成できません。");
const UiText kWorkerFailed = UiText::Own("処理が異常終了しました。");
const UiText kStreamFailed = UiText::Own("ストリームへの書き込みエラー");

// ---- Texts over the channel between a worker and the batch -----------------

void PutSize(std::string& out, std::uint64_t size) {
  out.append(reinterpret_cast<const char*>(&size), sizeof size);
}

bool TakeSize(std::string_view& in, std::uint64_t& size) {
  if (in.size() < sizeof size) return false;
  std::memcpy(&size, in.data(), sizeof size);
  in.remove_prefix(sizeof size);
  return true;
}

void PutText(std::string& out, const UiText& text) {
  PutSize(out, text.pieces().size());
  for (const UiText::Piece& piece : text.pieces()) {
    out += piece.encoding == UiText::Encoding::kOwnUtf8 ? 'o' : 'n';
    PutSize(out, piece.bytes.size());
    out += piece.bytes;
  }
}

UiText TakeText(std::string_view& in) {
  UiText text;
  std::uint64_t count = 0;
  if (!TakeSize(in, count)) return text;
  for (std::uint64_t i = 0; i < count && !in.empty(); ++i) {
    const char encoding = in.front();
    in.remove_prefix(1);
    std::uint64_t size = 0;
    if (!TakeSize(in, size) || size > in.size()) break;
    const std::string_view bytes = in.substr(0, size);
    in.remove_prefix(size);
    text += encoding == 'o' ? UiText::Own(bytes) : UiText::Narrow(bytes);
  }
  return text;
}

// What a worker sends; the first byte of each message.
enum Kind : char { kMessage = 'm', kError = 'e', kReport = 'r', kQuestion = 'q', kNotes = 'n' };

// The user interface of a deck run in a worker: everything goes to the batch,
// which shows it; a question waits for the batch's answer.
class ChannelUserInterface : public UserInterface {
 public:
  explicit ChannelUserInterface(const Channel& channel) : channel_(channel) {}
  void ShowMessage(const UiText& text) override { Send(kMessage, text); }
  void ShowError(const UiText& text) override { Send(kError, text); }
  void ShowReport(const UiText& text, const UiText& caption) override {
    std::string message(1, kReport);
    PutText(message, text);
    PutText(message, caption);
    channel_.Send(message);
  }
  bool Confirm(const UiText& question) override {
    Send(kQuestion, question);
    std::string answer;
    return channel_.Receive(answer) && answer == "1";
  }

 private:
  void Send(Kind kind, const UiText& text) {
    std::string message(1, kind);
    PutText(message, text);
    channel_.Send(message);
  }
  const Channel& channel_;
};

// ---- The batch -------------------------------------------------------------

// The system's files, but no lock beside a deck's scratch folder: it lies in
// the run's own folder, whose lock already keeps every other run out. Given
// a background removal, a deck's folder is removed while the next deck runs.
class RunFolderFiles : public platform::FileSystemWrapper {
 public:
  explicit RunFolderFiles(platform::posix::BackgroundRemoval* removal = nullptr)
      : FileSystemWrapper(platform::SystemFileSystem()), removal_(removal) {}
  bool DeleteFolder(const UserPath& path) override {
    if (removal_ != nullptr && removal_->Remove(path.bytes())) return true;
    return target().DeleteFolder(path);
  }
  std::unique_ptr<platform::ProcessLock> LockExclusively(const UserPath&) override {
    return std::make_unique<platform::ProcessLock>();
  }

 private:
  platform::posix::BackgroundRemoval* const removal_;
};

std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line + "\r\n";
  return joined;
}

// A deck's notes on standard output, after its "==> deck <==" line when the
// batch has several.
void WriteNotes(const std::string& header, const std::string& notes) {
  if (!platform::posix::WriteWhole(STDOUT_FILENO, header + notes)) throw AppError(kStreamFailed);
}

class CommandBatch {
 public:
  CommandBatch(const BatchSwitches& switches, const Terminal& terminal,
               const std::string& runFolder, bool severalDecks)
      : switches_(switches),
        terminal_(terminal),
        runFolder_(runFolder),
        severalDecks_(severalDecks) {}

  // One argument after the switches, a folder's decks under -r included.
  void Take(const std::string& argument) {
    if (stopped_) return;
    const UiText subject = UiText::Narrow(argument);
    if (argument.find(".pptx") == std::string::npos) return Refuse(subject, kRejected);
    if (const std::string why = platform::posix::WhyNotReadable(argument); !why.empty())
      return Refuse(subject, UiText::Narrow(why));
    if (switches_.outputDir && !switches_.toStdout &&
        !outputNames_.insert(argument.substr(platform::FolderOf(argument).size())).second)
      return Refuse(subject, kSameName);
    const std::size_t index = nextIndex_++;
    if (switches_.jobs <= 1)
      RunHere(argument, index);
    else
      StartWorker(argument, index);
  }

  // Waits for the decks still running; the exit status.
  int Finish() {
    while (!slots_.empty()) ServeOne();
    for (const std::string& folder : removal_.Finish()) {
      terminal_.ShowMessage(UiText::Narrow(deckOfFolder_[folder]), FolderNotRemovedText());
      reported_ = true;
    }
    if (stopped_) return ExitStatusOf(BatchOutcome::kStoppedByError);
    return ExitStatusOf(reported_ ? BatchOutcome::kFinishedWithReports : BatchOutcome::kClean);
  }

 private:
  // A deck running in a worker, until it is retired in argument order.
  struct Slot {
    std::string deck;
    Worker worker;
    bool finished = false;
    bool failed = false;  // it ended the batch
    std::string notes;
    std::optional<UiText> question;
  };

  void Refuse(const UiText& subject, const UiText& why) {
    terminal_.ShowMessage(subject, why);
    reported_ = true;
  }

  std::string Header(const std::string& deck) const {
    return severalDecks_ ? "==> " + deck + " <==\n" : std::string();
  }

  std::string ScratchFolder(std::size_t index) const {
    return runFolder_ + "/deck" + std::to_string(index);
  }

  DeckRunSetup Setup(const std::string& deck, std::size_t index, UserInterface& ui,
                     platform::FileSystem& files) const {
    DeckRunSetup setup{ScratchFolder(index),
                       [&ui, &files](const std::string& archivePath, const std::string& folder) {
                         ExtractArchive(archivePath, folder, ui, files);
                       },
                       ui, files};
    if (switches_.outputDir)
      setup.notesFolder = platform::WithTrailingSeparator(*switches_.outputDir);
    if (switches_.toStdout) {
      setup.notesFolder.clear();
      setup.notesStream = [header = Header(deck)](const std::vector<std::string>& lines) {
        WriteNotes(header, JoinedLines(lines));
      };
    }
    return setup;
  }

  void RunHere(const std::string& deck, std::size_t index) {
    const std::unique_ptr<UserInterface> ui = terminal_.For(UiText::Narrow(deck));
    deckOfFolder_[ScratchFolder(index)] = deck;
    const BatchOutcome outcome = RunBatchForOutcome(
        {UserPath(deck)},
        [&](UserInterface& noting) -> DeckRunner {
          return [setup = Setup(deck, index, noting, files_)](const UserPath& path) {
            ExtractNotes(path, setup);
          };
        },
        *ui);
    if (outcome == BatchOutcome::kStoppedByError) stopped_ = true;
    if (outcome == BatchOutcome::kFinishedWithReports) reported_ = true;
  }

  void StartWorker(const std::string& deck, std::size_t index) {
    while (slots_.size() >= switches_.jobs) ServeOne();
    if (stopped_) return;
    const Worker worker = platform::posix::StartWorker([&](const Channel& toBatch) {
      ChannelUserInterface ui(toBatch);
      // The parent's removal thread is not in this process.
      RunFolderFiles files;
      DeckRunSetup setup = Setup(deck, index, ui, files);
      if (setup.notesStream)
        setup.notesStream = [&toBatch](const std::vector<std::string>& lines) {
          std::string message(1, kNotes);
          message += JoinedLines(lines);
          toBatch.Send(message);
        };
      const bool ran = RunBatch(
          {UserPath(deck)}, [&setup](const UserPath& path) { ExtractNotes(path, setup); }, ui);
      return ran ? 0 : 1;
    });
    if (worker.pid < 0) {
      // No process to spare: the deck runs here instead, once the decks
      // before it are done, so that its question still comes in turn.
      while (!slots_.empty()) ServeOne();
      RunHere(deck, index);
      return;
    }
    Slot slot;
    slot.deck = deck;
    slot.worker = worker;
    slots_.emplace(index, std::move(slot));
  }

  // Answers the question of the first deck still running, or handles one
  // message from any worker, or the end of one.
  void ServeOne() {
    Slot& first = slots_.begin()->second;
    if (first.question) {
      const bool ok = terminal_.Confirm(*first.question);
      first.question.reset();
      Channel(first.worker.fd).Send(ok ? "1" : "0");
      return;
    }
    std::vector<int> fds;
    std::vector<Slot*> running;
    for (auto& [index, slot] : slots_) {
      if (slot.finished) continue;
      fds.push_back(slot.worker.fd);
      running.push_back(&slot);
    }
    Slot& slot = *running[platform::posix::WaitForReadable(fds)];
    std::string message;
    if (!Channel(slot.worker.fd).Receive(message)) {
      slot.finished = true;
      if (platform::posix::FinishWorker(slot.worker) != 0 && !slot.failed) {
        terminal_.ShowMessage(UiText::Narrow(slot.deck), kWorkerFailed);
        stopped_ = true;
      }
      RetireInOrder();
      return;
    }
    std::string_view rest(message);
    const char kind = rest.empty() ? '\0' : rest.front();
    if (!rest.empty()) rest.remove_prefix(1);
    const UiText subject = UiText::Narrow(slot.deck);
    switch (kind) {
      case kMessage: terminal_.ShowMessage(subject, TakeText(rest)); break;
      case kError:
        terminal_.ShowMessage(subject, TakeText(rest));
        slot.failed = true;
        stopped_ = true;
        break;
      case kReport: {
        const UiText text = TakeText(rest);
        terminal_.ShowReport(subject, text, TakeText(rest));
        reported_ = true;
        break;
      }
      case kQuestion: slot.question = TakeText(rest); break;
      case kNotes: slot.notes = std::string(rest); break;
      default: break;
    }
  }

  // Decks leave in argument order, each with its notes for standard output.
  void RetireInOrder() {
    while (!slots_.empty() && slots_.begin()->second.finished) {
      Slot& slot = slots_.begin()->second;
      if (switches_.toStdout && !slot.failed) {
        try {
          WriteNotes(Header(slot.deck), slot.notes);
        } catch (const AppError& error) {
          terminal_.ShowMessage(UiText(), error.text());
          stopped_ = true;
        }
      }
      slots_.erase(slots_.begin());
    }
  }

  const BatchSwitches& switches_;
  const Terminal& terminal_;
  const std::string runFolder_;
  const bool severalDecks_;
  platform::posix::BackgroundRemoval removal_;
  RunFolderFiles files_{&removal_};
  // Whose scratch folder each is, for a removal that fails later.
  std::map<std::string, std::string> deckOfFolder_;
  std::set<std::string> outputNames_;
  std::map<std::size_t, Slot> slots_;
  std::size_t nextIndex_ = 0;
  bool reported_ = false;
  bool stopped_ = false;
};

}  // namespace

int RunCommandBatch(const std::vector<std::string>& arguments, const BatchSwitches& switches,
                    const std::string& title) {
  const Terminal terminal(title);
  if (arguments.empty()) {
    terminal.ShowMessage(
        UiText(), UiText::Own("pptxファイルをOrvindalmquessa.exeにD＆Dするとノートを抽出します。"));
    return 0;
  }
  // A missing output folder would fail every deck alike: it ends the batch
  // before the first.
  if (switches.outputDir && !switches.toStdout && !platform::posix::IsFolder(*switches.outputDir)) {
    std::string why = platform::posix::WhyNotReadable(*switches.outputDir);
    if (why.empty()) why = std::strerror(ENOTDIR);
    terminal.ShowMessage(UiText::Narrow(*switches.outputDir), UiText::Narrow(why));
    return ExitStatusOf(BatchOutcome::kStoppedByError);
  }

  std::vector<std::string> decks;
  for (const std::string& argument : arguments) {
    if (switches.recursive && platform::posix::IsFolder(argument)) {
      for (std::string& deck : platform::posix::DecksBelow(argument))
        decks.push_back(std::move(deck));
    } else {
      decks.push_back(argument);
    }
  }

  const std::string home = platform::ScratchHome(platform::ProgramFolder());
  const std::unique_ptr<platform::posix::RunFolder> runFolder =
      platform::posix::RunFolder::Make(home);
  if (!runFolder) {
    terminal.ShowMessage(UiText::Narrow(home), kNoRunFolder);
    return ExitStatusOf(BatchOutcome::kStoppedByError);
  }
  CommandBatch batch(switches, terminal, runFolder->path(), decks.size() > 1);
  for (const std::string& deck : decks) batch.Take(deck);
  return batch.Finish();
}
