#include "command/deck_step.h"

#include "archive/in_place_deck.h"
#include "archive/seven_zip_route.h"
#include "archive/unzip_route.h"
#include "command/compound_file.h"
#include "command/formats/jsonl_writer.h"
#include "command/formats/markdown_writer.h"
#include "command/signals.h"
#include "common/app_error.h"
#include "notes/unpacked_deck.h"

namespace command {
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

// Why the file cannot be a deck, told by its first bytes; empty when the
// archive reader is to decide. An encrypted deck is a compound file
// holding the real one; so is a legacy PowerPoint file.
UiText WhyNoDeck(const std::string& path, platform::FileSystem& files) {
  // One open for every read; the first read takes the whole header, which
  // the signature and the header then come from.
  const Result<std::unique_ptr<platform::FileReader>> file = files.OpenReader(UserPath(path));
  if (!file.ok()) return UiText::Narrow(file.status.reason());
  const Result<std::string> start = file.value->ReadAt(0, kCompoundHeaderSize);
  if (!start.ok()) return UiText::Narrow(start.status.reason());
  if (start.value.empty()) return UiText::Own("空のファイルです");
  const CompoundKind kind =
      ClassifyCompoundFile([&](std::uint64_t offset, std::size_t count) -> std::string {
        if (offset == 0 && count <= kCompoundHeaderSize) return start.value.substr(0, count);
        const Result<std::string> bytes = file.value->ReadAt(offset, count);
        return bytes.ok() ? bytes.value : std::string();
      });
  switch (kind) {
    case CompoundKind::kNotCompound: return {};
    case CompoundKind::kEncryptedDeck: return UiText::Own("暗号化されています (パスワード保護)");
    case CompoundKind::kLegacyPowerPoint:
      return UiText::Own("PowerPoint 97-2003形式のファイルで、.pptxではありません");
    case CompoundKind::kOther:
      return UiText::Own("複合ドキュメント形式の別のファイルで、.pptxではありません");
  }
  return {};
}

// The run's file system, which stops the run at the next file operation
// once a signal came; a notes file being saved is saved whole first.
class StoppingFiles : public platform::FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  std::unique_ptr<platform::FileContent> OpenFileContentIfFile(const UserPath& path) override {
    StopIfSignalled();
    return target().OpenFileContentIfFile(path);
  }
  void SaveLines(const UserPath& path, const std::vector<std::string>& lines) override {
    StopIfSignalled();
    target().SaveLines(path, lines);
  }
};

}  // namespace

void StopIfSignalled() {
  if (PendingSignal() != 0) throw RunInterrupted{};
}

DeckResult RunCommandDeck(const DeckEntry& deck, const DeckSettings& settings, DeckVoice& voice,
                          platform::FileSystem& systemFiles) {
  const BatchSwitches& switches = settings.switches;
  DeckResult result;
  UserInterface& ui = voice.ui;
  StoppingFiles files(systemFiles);
  ReportNotingUi noting(ui);
  DeckRunSetup setup{{}, noting, files};
  if (settings.archiver.empty()) {
    // The archive reader decides what it can read (a deck behind a
    // self-extractor's stub too); the first bytes only name the reason
    // when it cannot.
    setup.openParts = [&](const UserPath& path) {
      try {
        return OpenDeckInPlace(path, noting);
      } catch (const AppError&) {
        if (const UiText why = WhyNoDeck(deck.path, files); !why.empty()) throw AppError(why);
        throw;
      }
    };
  } else {
    setup.openParts = UnpackingOpener(
        settings.scratchFolder,
        [&](const std::string& archivePath, const std::string& folder) {
          if (settings.archiver == kArchiverNames[0])
            SevenZipExtract(archivePath, folder, noting);
          else
            UnzipExtract(archivePath, folder, noting, files);
        },
        noting, files);
  }
  setup.skipHidden = switches.skipHidden;
  if (switches.format == NotesFormat::kJsonLines)
    setup.data = NotesData{".jsonl", [&deck](const std::vector<SlideRecord>& slides) {
                             return JsonLines(deck.shown, slides);
                           }};
  else if (switches.format == NotesFormat::kMarkdown)
    setup.data = NotesData{".md", [&deck](const std::vector<SlideRecord>& slides) {
                             return Markdown(deck.shown, slides);
                           }};
  if (switches.toStdout || deck.fromStdin) {
    // Several decks' notes in one stream: each after a line naming it, in
    // the stream's own line ends. JSON Lines name their deck on every line.
    std::string header;
    if (settings.withHeaders && switches.format == NotesFormat::kText)
      header = "==> " + deck.shown + " <==\r\n";
    else if (settings.withHeaders && switches.format == NotesFormat::kMarkdown)
      header = "<!-- " + deck.shown + " -->\n\n";
    setup.notesStream = [header, &voice](const std::string& bytes) {
      voice.writeNotes(header + bytes);
    };
  } else if (switches.outputDir) {
    setup.notesFolder = platform::WithTrailingSeparator(*switches.outputDir) + deck.mirrored;
    if (!deck.mirrored.empty()) {
      if (const Status made = files.ForceDirectories(UserPath(setup.notesFolder)); !made.ok()) {
        ui.ShowMessage(UiText::Own("次のフォルダを作成できません: ") +
                       UiText::Narrow("'" + setup.notesFolder + "': " + made.reason()));
        result.end = DeckEnd::kFailed;
        return result;
      }
    }
  }

  NotesRules rules;
  rules.writeEmpty = false;
  rules.replaceExisting = [&](const UserPath& notesBase) {
    if (switches.force) return true;
    const UserPath notes = notesBase + (setup.data ? setup.data->extension : std::string(".txt"));
    if (switches.noClobber) {
      // As asked: the deck counts as done.
      if (switches.verbose)
        noting.ShowMessage(notes.Shown() + UiText::Own(" はすでに存在するので、残しました"));
      return false;
    }
    result.end = DeckEnd::kKeptUnconfirmed;
    if (!settings.canAsk) {
      noting.ShowMessage(
          notes.Shown() +
          UiText::Own(" はすでに存在するので、上書きしませんでした (上書きするには -f)"));
      return false;
    }
    const bool yes =
        noting.Confirm(notes.Shown() + UiText::Own(" はすでに存在します。上書きしますか? [y/N] "));
    if (yes) result.end = DeckEnd::kDone;
    return yes;
  };

  platform::TakeReplacedCharacterCount();
  const DeckOutcome outcome = RunDeck(UserPath(deck.path), setup, rules);
  result.reported = noting.reported();
  // As iconv would not let them pass in silence: the notes hold "?" where
  // the locale's character set had no place for a character.
  if (const std::size_t replaced = platform::TakeReplacedCharacterCount();
      replaced > 0 && outcome.kind != DeckOutcome::Kind::kFailed) {
    noting.ShowMessage(
        UiText::Narrow(std::to_string(replaced)) +
        UiText::Own(" 文字はロケールの文字コードで表せないので、「?」に置き換えました"));
    result.reported = true;
  }
  switch (outcome.kind) {
    case DeckOutcome::Kind::kWritten:
      if (switches.verbose && !outcome.notesPath.bytes().empty())
        noting.ShowMessage(UiText::Own("ノートを書き出しました: ") + outcome.notesPath.Shown());
      break;
    case DeckOutcome::Kind::kKept: break;
    case DeckOutcome::Kind::kNothingRead:
      if (const UiText why = WhyNoDeck(deck.path, files); !why.empty())
        noting.ShowMessage(why);
      else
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

}  // namespace command
