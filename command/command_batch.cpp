#include "command/command_batch.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "command/deck_driver.h"
#include "command/terminal.h"
#include "platform/platform.h"
#include "platform/run_folder.h"
#include "platform/signals.h"
#include "platform/system_reasons.h"
#include "platform/temporary_home.h"

namespace command {
namespace {

using platform::PathFacts;
using platform::PendingSignal;
using platform::RunFolder;

// Below this many bytes of decks, or decks found below folders, a second
// thread costs more than it saves. Decks are compressed, so their size
// tells the work well enough; a deck found below a folder is not looked at
// before it runs.
constexpr std::uint64_t kWorthThreads = 256 * 1024;
constexpr std::size_t kWorthThreadsUnlooked = 8;

// -j as given, or for a batch that repays it as many threads as cores.
unsigned JobsFor(const BatchSwitches& switches, const std::vector<BatchItem>& items) {
  if (switches.jobs != 0) return switches.jobs;
  std::uint64_t bytes = 0;
  std::size_t decks = 0, unlooked = 0;
  for (const BatchItem& item : items) {
    if (!item.isDeck || item.deck.fromStdin) continue;
    ++decks;
    bytes += item.deck.size;
    if (item.deck.size == 0) ++unlooked;
  }
  if (decks < 2 || (bytes < kWorthThreads && unlooked < kWorthThreadsUnlooked)) return 1;
  return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxJobs);
}

// A missing output folder would fail every deck alike: the run does not start.
bool OutputFolderUsable(const BatchSwitches& switches, const Terminal& terminal,
                        platform::FileSystem& files) {
  if (!switches.outputDir || switches.toStdout) return true;
  const Result<PathFacts> facts = files.Look(UserPath(*switches.outputDir));
  if (facts.ok() && facts.value.kind == PathFacts::Kind::kFolder) return true;
  const std::string why = (facts.ok() ? platform::NotAFolder() : facts.status).reason();
  terminal.ShowMessage(UiText(), UiText::Own("出力フォルダ '") +
                                     UiText::Narrow(*switches.outputDir) + UiText::Own("': ") +
                                     UiText::Narrow(why));
  return false;
}

// The function of the library that its route unpacks a deck with.
const char* EntryPointOf(Archiver archiver) {
  return archiver == Archiver::kSevenZip ? "SevenZip" : "Wiz_SingleEntryUnzip";
}

// --archiver: the library must be there before any deck is tried, and the
// decks are unpacked into a scratch folder of the run's own.
class LibraryScratch {
 public:
  bool Prepare(const std::string& library, const BatchSwitches& switches,
               const Terminal& terminal) {
    const Result<platform::LibraryHandle> opened = platform::OpenLibraryWithReason(library);
    if (!opened.ok()) {
      terminal.ShowMessage(
          UiText::Narrow(library),
          UiText::Own("書庫ライブラリを読み込めません: ") + UiText::Narrow(opened.status.reason()));
      return false;
    }
    const platform::LibraryHandle handle = opened.value;
    // A library without the entry point the route calls would fail every
    // deck alike.
    const char* entry = EntryPointOf(*switches.archiver);
    if (!platform::LibrarySymbol(handle, entry)) {
      terminal.ShowMessage(
          UiText::Narrow(library),
          UiText::Own("書庫ライブラリに必要な関数がありません: ") + UiText::Narrow(entry));
      platform::CloseLibrary(handle);
      return false;
    }
    platform::CloseLibrary(handle);
    const platform::TemporaryHome home = platform::FindTemporaryHome();
    if (!home.passedOver.empty() && !switches.quiet)
      terminal.ShowMessage(UiText::Narrow("TMPDIR=" + home.passedOver),
                           UiText::Narrow(home.why.reason()) + UiText::Own(" (/tmp を使います)"));
    Result<std::unique_ptr<RunFolder>> made = RunFolder::Make(home.folder);
    if (!made.ok()) {
      terminal.ShowMessage(
          UiText::Narrow(home.folder),
          UiText::Own("作業フォルダを作成できません: ") + UiText::Narrow(made.status.reason()));
      return false;
    }
    folder_ = std::move(made.value);
    return true;
  }
  std::string DeckFolder() const { return folder_->path() + "/deck"; }

 private:
  std::unique_ptr<RunFolder> folder_;
};

int RunDecks(const std::vector<std::string>& arguments, const BatchSwitches& switches,
             const platform::CodePage& codePage, const Terminal& terminal,
             platform::StandardStreams& streams) {
  platform::FileSystem& files = platform::SystemFileSystem();
  if (!OutputFolderUsable(switches, terminal, files)) return 1;
  std::vector<BatchItem> items = ListDecks(arguments, switches, files);

  const bool readsStdin = std::any_of(items.begin(), items.end(), [](const BatchItem& item) {
    return item.isDeck && item.deck.fromStdin;
  });
  if (readsStdin) {
    // As gzip will not read compressed data from a terminal: a deck is no
    // text to type.
    if (streams.IsTerminal(platform::kStandardInput)) {
      terminal.ShowMessage(UiText::Narrow("-"),
                           UiText::Own("標準入力が端末なので、資料を読みません"));
      return 1;
    }
    const Result<std::string> copy = streams.KeepStandardInput();
    if (!copy.ok()) {
      if (PendingSignal() == 0)
        terminal.ShowMessage(UiText::Narrow("-"), UiText::Narrow(copy.status.reason()));
      return 1;
    }
    for (BatchItem& item : items)
      if (item.isDeck && item.deck.fromStdin) item.deck.path = copy.value;
  }

  DeckSettings settings;
  settings.switches = switches;
  settings.codePage = codePage;
  settings.canAsk = !readsStdin && streams.IsTerminal(platform::kStandardInput);
  const auto streamed = std::count_if(items.begin(), items.end(), [&](const BatchItem& item) {
    return item.isDeck && (switches.toStdout || item.deck.fromStdin);
  });
  // As head names each file: under -c whenever more than one deck could
  // have been meant, even if only one turned out to be a deck.
  settings.withHeaders =
      streamed > 1 || (switches.toStdout && (arguments.size() > 1 || switches.recursive));

  LibraryScratch scratch;
  if (switches.archiver) {
    if (!scratch.Prepare(ArchiverLibrary(*switches.archiver), switches, terminal)) return 1;
    settings.scratchFolder = scratch.DeckFolder();
    settings.archiver = *switches.archiver;
  }

  const std::size_t decks =
      std::count_if(items.begin(), items.end(), [](const BatchItem& item) { return item.isDeck; });
  // The archiver libraries keep their state in the process: one deck at a
  // time.
  const unsigned jobs = switches.archiver ? 1 : JobsFor(switches, items);
  const DriveSetup setup{terminal, settings, files, jobs, !switches.quiet && decks > 1};
  BatchTally tally;
  DriveBatch(items, setup, tally);
  terminal.ClearProgress();
  return tally.ExitStatus();
}

}  // namespace

int RunCommandBatch(const std::vector<std::string>& arguments, const BatchSwitches& switches,
                    const std::string& title, const platform::CodePage& codePage,
                    platform::StandardStreams& streams) {
  platform::BlockSignals();
  const Terminal terminal(title, codePage, streams);
  const int status = RunDecks(arguments, switches, codePage, terminal, streams);
  // Everything the run made is gone by now.
  if (const int signal = PendingSignal(); signal != 0) {
    terminal.ClearProgress();
    platform::EndBySignal(signal);
  }
  return status;
}

}  // namespace command
