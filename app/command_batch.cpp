/*
 * Turns the command's arguments into an exit status. RunCommandBatch starts catching signals and
 * calls RunDecks, which expands the arguments, makes a scratch folder, copies standard input into
 * it if a deck needs that, and hands the decks to RunInTurn or RunInWorkers. Both count into one
 * BatchTally, from which the status is read. A signal is noted first and obeyed last: the scratch
 * folder belongs to RunDecks, so it has been given up by the time RunCommandBatch ends the process
 * by that signal.
 */
#include "app/command_batch.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "app/batch_tally.h"
#include "app/command_deck.h"
#include "app/command_decks.h"
#include "app/deck_workers.h"
#include "app/run_folder_files.h"
#include "notes/deck_run.h"
#include "platform/platform.h"
#include "platform/posix/command/deck_files_posix.h"
#include "platform/posix/command/interrupt_posix.h"
#include "platform/posix/command/run_folder_posix.h"
#include "platform/posix/command/temporary_home_posix.h"
#include "platform/posix/command/terminal_posix.h"

namespace {

using platform::posix::Terminal;

// Starting the workers of -j costs a few milliseconds: a batch smaller than
// this (a few short decks) is done sooner in turn. Deck files are compressed,
// so their size tells the work well enough.
constexpr std::uint64_t kWorthWorkers = 512 * 1024;

bool WorthWorkers(const std::vector<DeckEntry>& decks, unsigned jobs) {
  if (jobs <= 1 || decks.size() <= 1) return false;
  std::uint64_t bytes = 0;
  for (const DeckEntry& deck : decks) {
    // The sum stops once it reaches 524288 bytes, so a long list need not be measured to its end.
    // With -j 4, two decks of 300 KiB give 614400 and get workers; three of 100 KiB give 307200
    // and run in turn.
    bytes += platform::posix::FileSize(deck.path);
    if (bytes >= kWorthWorkers) return true;
  }
  return false;
}

// The decks one after the other in this process.
void RunInTurn(const std::vector<DeckEntry>& decks, const DeckSettings& settings,
               const std::string& runFolder, const Terminal& terminal, BatchTally& tally) {
  RunFolderFiles files;
  // A pending signal is looked for before each deck, and the remaining decks are left out. They
  // need no entry in the tally, since RunCommandBatch then ends by the signal instead of returning
  // the status.
  for (std::size_t i = 0; i < decks.size() && platform::posix::PendingInterrupt() == 0; ++i) {
    if (!settings.switches.quiet && settings.showProgress)
      terminal.ShowProgress(ProgressLine(i, decks.size(), decks[i].shown));
    const std::unique_ptr<UserInterface> ui = terminal.For(UiText::Narrow(decks[i].shown));
    tally.Count(
        RunCommandDeck(decks[i], runFolder + "/deck", settings, *ui, files, WriteToStandardOutput));
  }
  // A leftover folder makes the run incomplete: status 2, unless a deck failed, which gives 1.
  if (!files.FinishRemovals().empty()) {
    terminal.ShowMessage(UiText(), FolderNotRemovedText());
    tally.Skip();
  }
}

// A missing output folder would fail every deck alike: the run does not start.
bool OutputFolderUsable(const BatchSwitches& switches, const Terminal& terminal) {
  if (!switches.outputDir || switches.toStdout || platform::posix::IsFolder(*switches.outputDir))
    return true;
  std::string why = platform::posix::WhyMissing(*switches.outputDir);
  // The path exists but is no folder, so WhyMissing has nothing to tell and ENOTDIR supplies the
  // words.
  if (why.empty()) why = std::strerror(ENOTDIR);
  terminal.ShowMessage(UiText::Narrow(*switches.outputDir), UiText::Narrow(why));
  return false;
}

int RunDecks(const std::vector<std::string>& arguments, const BatchSwitches& switches,
             const Terminal& terminal) {
  if (!OutputFolderUsable(switches, terminal)) return 1;
  BatchTally tally;
  ExpandedArguments expanded = ExpandArguments(arguments, switches, terminal);
  if (expanded.skipped) tally.Skip();
  if (expanded.failed) tally.Fail();
  // Without decks the status is 1 after a failure, 2 after a skip, and 0 when a folder under -r
  // held no deck.
  if (expanded.decks.empty()) return tally.ExitStatus();

  const platform::posix::TemporaryHome home =
      platform::posix::FindTemporaryHome(std::getenv("TMPDIR"));
  if (!home.passedOver.empty() && !switches.quiet)
    terminal.ShowMessage(UiText::Narrow("TMPDIR=" + home.passedOver),
                         UiText::Narrow(home.why) + UiText::Own(" (/tmp を使います)"));
  const std::unique_ptr<platform::posix::RunFolder> runFolder =
      platform::posix::RunFolder::Make(home.folder);
  if (!runFolder) {
    terminal.ShowMessage(
        UiText::Narrow(home.folder),
        UiText::Own("作業フォルダを作成できません: ") + UiText::Narrow(std::strerror(errno)));
    return 1;
  }

  // A deck from standard input is kept in the run's own folder.
  const bool readsStdin = std::any_of(expanded.decks.begin(), expanded.decks.end(),
                                      [](const DeckEntry& deck) { return deck.fromStdin; });
  if (readsStdin) {
    const std::string copy = runFolder->path() + "/stdin.pptx";
    const std::string why = platform::posix::SaveStandardInput(copy);
    if (platform::posix::PendingInterrupt() != 0) return 1;
    for (DeckEntry& deck : expanded.decks) {
      // Standard input can be read once, so if "-" was given twice both entries share this copy.
      if (deck.fromStdin) deck.path = copy;
    }
    if (!why.empty()) {
      terminal.ShowMessage(UiText::Narrow("-"), UiText::Narrow(why));
      return 1;
    }
  }

  DeckSettings settings;
  settings.switches = switches;
  settings.canAsk = !readsStdin && ::isatty(STDIN_FILENO) == 1;
  const auto streamed =
      std::count_if(expanded.decks.begin(), expanded.decks.end(),
                    [&](const DeckEntry& deck) { return switches.toStdout || deck.fromStdin; });
  // Headers tell apart the notes of several decks in one stream. "-c a.pptx b.pptx" streams two
  // and gets them; "-o out a.pptx -" streams just the second and does not.
  settings.withHeaders = streamed > 1;
  settings.showProgress = expanded.decks.size() > 1;
  try {
    if (WorthWorkers(expanded.decks, switches.jobs))
      RunInWorkers(expanded.decks, settings, runFolder->path(), terminal, tally);
    else
      RunInTurn(expanded.decks, settings, runFolder->path(), terminal, tally);
  } catch (const RunInterrupted&) {
  } catch (const std::bad_alloc&) {
    terminal.ShowMessage(UiText(), UiText::Own("メモリが不足しています"));
    tally.Fail();
  }
  // An interrupted run comes through here too. Its status does not matter, because the signal is
  // still pending when RunCommandBatch looks.
  terminal.ClearProgress();
  return tally.ExitStatus();
}

}  // namespace

int RunCommandBatch(const std::vector<std::string>& arguments, const BatchSwitches& switches,
                    const std::string& title) {
  const Terminal terminal(title);
  platform::posix::CatchInterrupts();
  const int status = RunDecks(arguments, switches, terminal);
  // Everything the run made is gone by now.
  if (const int signal = platform::posix::PendingInterrupt(); signal != 0) {
    terminal.ClearProgress();
    platform::posix::EndByInterrupt(signal);
  }
  return status;
}
