#include "command/command_batch.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <thread>

#include "command/deck_driver.h"
#include "command/scratch_run_folder.h"
#include "command/signals.h"
#include "command/temporary_home.h"
#include "command/terminal.h"
#include "platform/platform.h"

namespace command {
namespace {

// Below this many bytes of decks a second thread costs more than it saves.
constexpr std::uint64_t kWorthThreads = 256 * 1024;

// -j as given, or for a batch that repays it as many threads as cores.
unsigned JobsFor(const BatchSwitches& switches, const std::vector<BatchItem>& items,
                 System& system) {
  if (switches.jobs != 0) return switches.jobs;
  std::uint64_t bytes = 0;
  std::size_t decks = 0;
  for (const BatchItem& item : items) {
    if (!item.isDeck || item.deck.fromStdin) continue;
    ++decks;
    if (bytes < kWorthThreads) {
      const Result<PathFacts> facts = system.Look(item.deck.path);
      if (facts.ok()) bytes += facts.value.size;
    }
  }
  if (decks < 2 || bytes < kWorthThreads) return 1;
  return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxJobs);
}

// A missing output folder would fail every deck alike: the run does not start.
bool OutputFolderUsable(const BatchSwitches& switches, const Terminal& terminal, System& system) {
  if (!switches.outputDir || switches.toStdout) return true;
  const Result<PathFacts> facts = system.Look(*switches.outputDir);
  if (facts.ok() && facts.value.kind == PathFacts::Kind::kFolder) return true;
  const std::string why = facts.ok() ? std::strerror(ENOTDIR) : facts.status.reason();
  terminal.ShowMessage(UiText(), UiText::Own("出力フォルダ '") +
                                     UiText::Narrow(*switches.outputDir) + UiText::Own("': ") +
                                     UiText::Narrow(why));
  return false;
}

// Standard input read whole into a file in memory, which the archive
// reader can seek in; its path, or empty with a message.
class StandardInputDeck {
 public:
  ~StandardInputDeck() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Read(const Terminal& terminal) {
    fd_ = ::memfd_create("stdin.pptx", MFD_CLOEXEC);
    if (fd_ < 0) return Fail(terminal, errno);
    char buffer[1 << 16];
    for (;;) {
      if (!WaitFor(STDIN_FILENO, POLLIN)) return false;
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n < 0) return Fail(terminal, errno);
      if (n == 0) break;
      for (ssize_t done = 0; done < n;) {
        const ssize_t w = ::write(fd_, buffer + done, static_cast<std::size_t>(n - done));
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) return Fail(terminal, errno);
        done += w;
      }
    }
    return true;
  }
  std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  bool Fail(const Terminal& terminal, int error) {
    terminal.ShowMessage(UiText::Narrow("-"), UiText::Narrow(std::strerror(error)));
    return false;
  }
  int fd_ = -1;
};

// --archiver: the library must be there before any deck is tried, and the
// decks are unpacked into a scratch folder of the run's own.
class LibraryScratch {
 public:
  bool Prepare(const std::string& library, const BatchSwitches& switches,
               const Terminal& terminal) {
    const platform::LibraryHandle handle = platform::OpenLibrary(library);
    if (handle == 0) {
      terminal.ShowMessage(UiText::Narrow(library), UiText::Own("書庫ライブラリを読み込めません"));
      return false;
    }
    platform::CloseLibrary(handle);
    const TemporaryHome home = FindTemporaryHome(std::getenv("TMPDIR"));
    if (!home.passedOver.empty() && !switches.quiet)
      terminal.ShowMessage(UiText::Narrow("TMPDIR=" + home.passedOver),
                           UiText::Narrow(home.why) + UiText::Own(" (/tmp を使います)"));
    folder_ = RunFolder::Make(home.folder);
    if (!folder_) {
      terminal.ShowMessage(
          UiText::Narrow(home.folder),
          UiText::Own("作業フォルダを作成できません: ") + UiText::Narrow(std::strerror(errno)));
      return false;
    }
    return true;
  }
  std::string DeckFolder() const { return folder_->path() + "/deck"; }

 private:
  std::unique_ptr<RunFolder> folder_;
};

int RunDecks(const std::vector<std::string>& arguments, const BatchSwitches& switches,
             const Terminal& terminal, System& system) {
  if (!OutputFolderUsable(switches, terminal, system)) return 1;
  std::vector<BatchItem> items = ListDecks(arguments, switches, system);

  StandardInputDeck standardInput;
  const bool readsStdin = std::any_of(items.begin(), items.end(), [](const BatchItem& item) {
    return item.isDeck && item.deck.fromStdin;
  });
  if (readsStdin) {
    // As gzip will not read compressed data from a terminal: a deck is no
    // text to type.
    if (system.IsTerminal(STDIN_FILENO)) {
      terminal.ShowMessage(UiText::Narrow("-"),
                           UiText::Own("標準入力が端末なので、資料を読みません"));
      return 1;
    }
    if (!standardInput.Read(terminal)) return 1;
    for (BatchItem& item : items)
      if (item.isDeck && item.deck.fromStdin) item.deck.path = standardInput.path();
  }

  DeckSettings settings;
  settings.switches = switches;
  settings.canAsk = !readsStdin && system.IsTerminal(STDIN_FILENO);
  const auto streamed = std::count_if(items.begin(), items.end(), [&](const BatchItem& item) {
    return item.isDeck && (switches.toStdout || item.deck.fromStdin);
  });
  settings.withHeaders = streamed > 1;

  LibraryScratch scratch;
  if (switches.archiver) {
    if (!scratch.Prepare(*switches.archiver, switches, terminal)) return 1;
    settings.scratchFolder = scratch.DeckFolder();
    settings.archiver = *switches.archiver;
  }

  const std::size_t decks =
      std::count_if(items.begin(), items.end(), [](const BatchItem& item) { return item.isDeck; });
  // The archiver libraries keep their state in the process, and a locale
  // whose character set is not UTF-8 is written through one conversion
  // handle that threads cannot share: one deck at a time.
  const unsigned jobs =
      switches.archiver || !platform::WideToNarrowIsUtf8() ? 1 : JobsFor(switches, items, system);
  const DriveSetup setup{terminal, settings, platform::SystemFileSystem(),
                         system,   jobs,     !switches.quiet && decks > 1};
  BatchTally tally;
  DriveBatch(items, setup, tally);
  terminal.ClearProgress();
  return tally.ExitStatus();
}

}  // namespace

int RunCommandBatch(const std::vector<std::string>& arguments, const BatchSwitches& switches,
                    const std::string& title, System& system) {
  BlockSignals();
  const Terminal terminal(title, system);
  const int status = RunDecks(arguments, switches, terminal, system);
  // Everything the run made is gone by now.
  if (const int signal = PendingSignal(); signal != 0) {
    terminal.ClearProgress();
    EndBySignal(signal);
  }
  return status;
}

}  // namespace command
