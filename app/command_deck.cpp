/*
 * Runs one deck under the command's rules and reduces what happened to a DeckResult.
 * RunCommandDeck first rejects files whose opening bytes rule out a deck, then sets up where the
 * notes go and how existing notes are treated, and calls the shared RunDeck. While that runs, the
 * replaceExisting callback may change the result's end, and ReportNotingUi notes archiver reports.
 * The outcome is translated last, so a failure overrides whatever the callback had set.
 */
#include "app/command_deck.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/run_folder_files.h"
#include "common/app_error.h"
#include "common/line_writer.h"

#include "archive/unit_archive.h"
#include "notes/deck_run.h"
#include "notes/unpacked_deck.h"
#include "platform/posix/command/deck_files_posix.h"
#include "platform/posix/command/interrupt_posix.h"
#include "platform/posix/command/terminal_posix.h"

namespace {

// Passes every box on and notes whether an archiver reported a problem.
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

// Why the file cannot be a deck, told by its first bytes; empty when it may
// be one. An encrypted deck is an OLE compound file holding the real one.
UiText WhyNoDeck(const std::string& path) {
  static constexpr char kOle[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  const std::string start = platform::posix::FirstBytes(path, 8);
  if (start.empty()) return UiText::Own("空のファイルです");
  if (start == std::string(kOle, 8)) return UiText::Own("暗号化されています (パスワード保護)");
  // Two bytes are enough to go on: a damaged archive that still begins with "PK" passes here and
  // has to be caught while it is unpacked.
  if (!start.starts_with("PK")) return UiText::Own("ZIP書庫ではありません");
  return {};
}

// The lines as the notes file would hold them, after `header`.
std::string NotesBytes(std::string header, const std::vector<std::string>& lines) {
  // The parameter `header` is a copy and doubles as the output buffer, so the lines land right
  // behind it and the whole text can be written in one call.
  WriteLinesTo(lines, [&header](const char* data, std::size_t size) {
    header.append(data, size);
    return true;
  });
  return header;
}

}  // namespace

void WriteToStandardOutput(const std::string& bytes) {
  if (platform::posix::WriteWhole(STDOUT_FILENO, bytes)) return;
  if (errno == EPIPE) {
    // Noting the signal before throwing matters: RunDecks swallows RunInterrupted, and the pending
    // SIGPIPE is what makes RunCommandBatch end the process that way after cleaning up.
    platform::posix::NoteInterrupt(SIGPIPE);
    throw RunInterrupted{};
  }
  throw AppError(UiText::Own("標準出力に書き込めません: ") + UiText::Narrow(std::strerror(errno)));
}

DeckResult RunCommandDeck(const DeckEntry& deck, const std::string& scratchFolder,
                          const DeckSettings& settings, UserInterface& ui,
                          platform::FileSystem& files, const NotesSink& toStdout) {
  const BatchSwitches& switches = settings.switches;
  // The end starts as kDone, so the paths below set it just where the deck ends differently.
  DeckResult result;
  if (const UiText why = WhyNoDeck(deck.path); !why.empty()) {
    ui.ShowMessage(why);
    result.end = DeckEnd::kFailed;
    return result;
  }

  ReportNotingUi noting(ui);
  DeckRunSetup setup{
      UnpackingOpener(
          scratchFolder,
          [&noting, &files](const std::string& archivePath, const std::string& folder) {
            ExtractArchive(archivePath, folder, noting, files);
          },
          noting, files),
      noting, files};
  // Streaming is tested before the output folder, so -c wins over -o, and a deck from "-" is
  // streamed even when -o is given.
  if (switches.toStdout || deck.fromStdin) {
    const std::string header =
        settings.withHeaders ? "==> " + deck.shown + " <==\r\n" : std::string();
    // The header is captured by value because it belongs to this block, which has ended when
    // RunDeck calls the lambda. `toStdout` is the caller's and outlives the run.
    setup.notesStream = [header, &toStdout](const std::vector<std::string>& lines) {
      toStdout(NotesBytes(header, lines));
    };
  } else if (switches.outputDir) {
    setup.notesFolder = platform::WithTrailingSeparator(*switches.outputDir) + deck.mirrored;
    // With -o out and mirrored "2023/", notesFolder is "out/2023/" and is created here. An empty
    // `mirrored` means the output folder itself, which RunDecks checked before the batch.
    if (!deck.mirrored.empty() && !files.ForceDirectories(UserPath(setup.notesFolder))) {
      ui.ShowMessage(UiText::Own("次のフォルダを作成できません: ") +
                     UiText::Narrow("'" + setup.notesFolder + "': " + std::strerror(errno)));
      result.end = DeckEnd::kFailed;
      return result;
    }
  }

  NotesRules rules;
  rules.writeEmpty = false;
  rules.replaceExisting = [&](const UserPath& notesBase) {
    // Testing force first lets -f win if both switches are set.
    if (switches.force) return true;
    if (switches.noClobber) return false;  // as asked: the deck counts as done
    const UserPath notes = notesBase + ".txt";
    // The deck counts as not asked until a yes puts kDone back, so both the early return and a no
    // leave kNotAsked.
    result.end = DeckEnd::kNotAsked;
    if (!settings.canAsk) {
      noting.ShowMessage(UiText::Own("上書きしませんでした (上書きするには -f)"));
      return false;
    }
    const bool yes =
        noting.Confirm(notes.Shown() + UiText::Own(" はすでに存在します。上書きしますか? [y/N] "));
    if (yes) result.end = DeckEnd::kDone;
    return yes;
  };

  const DeckOutcome outcome = RunDeck(UserPath(deck.path), setup, rules);
  result.reported = noting.reported();
  switch (outcome.kind) {
    case DeckOutcome::Kind::kWritten:
      if (switches.verbose && !outcome.notesPath.bytes().empty())
        noting.ShowMessage(UiText::Own("ノートを書き出しました: ") + outcome.notesPath.Shown());
      break;
    // The end stays as replaceExisting left it: kDone under -n, kNotAsked when nobody could be
    // asked or the answer was no.
    case DeckOutcome::Kind::kKept: break;
    case DeckOutcome::Kind::kNothingRead:
      noting.ShowMessage(UiText::Own("スライドを読み取れなかったので、何も書き出していません"));
      result.end = DeckEnd::kFailed;
      break;
    case DeckOutcome::Kind::kFailed:
      noting.ShowMessage(outcome.reason);
      result.end = DeckEnd::kFailed;
      break;
  }
  return result;
}
