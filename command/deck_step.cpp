#include "command/deck_step.h"

#include "archive/unpacked_deck.h"
#include "common/byte_output.h"
#include "pipeline/deck_pipeline.h"
#include "pipeline/in_place_sources.h"
#include "pipeline/replaced_characters.h"
#include "pipeline/unpacked_source.h"
#include "platform/signals.h"

namespace command {
namespace {

// Passes every box on and notes whether an archiver or the walk reported a
// problem.
// An archiver's report is captioned with the library as the user named it
// (`library`), not as the Windows program captions it.
class ReportNotingUi : public UserInterface {
 public:
  ReportNotingUi(UserInterface& shown, UiText library)
      : shown_(shown), library_(std::move(library)) {}
  void ShowMessage(const UiText& text) override { shown_.ShowMessage(text); }
  bool Confirm(const UiText& question) override { return shown_.Confirm(question); }
  void ShowReport(const UiText& text, const UiText& caption) override {
    reported_ = true;
    shown_.ShowReport(text, caption.empty() || library_.empty() ? caption : library_);
  }
  void ShowError(const UiText& text) override { shown_.ShowError(text); }
  bool reported() const { return reported_; }

 private:
  UserInterface& shown_;
  UiText library_;
  bool reported_ = false;
};

// The walk's problems as reports, and its notices as messages of a verbose
// run, each a line naming the deck.
class ShownWalkReports : public WalkReports {
 public:
  ShownWalkReports(UserInterface& ui, bool verbose) : ui_(ui), verbose_(verbose) {}
  void Report(const WalkProblem& problem) override {
    if (!problem.notice())
      ui_.ShowReport(problem.message, {});
    else if (verbose_)
      ui_.ShowMessage(problem.message);
  }

 private:
  UserInterface& ui_;
  bool verbose_;
};

// The run's file system, which stops the run at the next part read from an
// unpacked deck once a signal came.
class StoppingFiles : public platform::FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  platform::FileContentResult OpenFileContentIfFile(const UserPath& path) override {
    StopIfSignalled();
    return target().OpenFileContentIfFile(path);
  }
};

// A deck's parts that stop the run at the next part read once a signal
// came, whichever the source: a deck of thousands of slides read in place
// never touches the file system between its parts.
class StoppingParts : public DeckParts {
 public:
  explicit StoppingParts(std::unique_ptr<DeckParts> parts) : parts_(std::move(parts)) {}
  platform::FileContentResult Part(std::string_view name) override {
    StopIfSignalled();
    return parts_->Part(name);
  }
  void Close() override { parts_->Close(); }

 private:
  std::unique_ptr<DeckParts> parts_;
};

// The deck's source, whose parts stop the run once a signal came.
class StoppingSource : public DeckSource {
 public:
  explicit StoppingSource(std::unique_ptr<DeckSource> source) : source_(std::move(source)) {}
  OpenedDeck Open() override {
    OpenedDeck opened = source_->Open();
    if (opened.ok()) opened.value = std::make_unique<StoppingParts>(std::move(opened.value));
    return opened;
  }
  std::optional<Status> FirstBytesReason() override { return source_->FirstBytesReason(); }

 private:
  std::unique_ptr<DeckSource> source_;
};

// Where a deck's notes go: standard output, or a file beside the deck or
// under -o.
struct NotesTarget {
  bool streamed = false;
  UserPath path;  // the notes file, unless streamed
};

// The target, with the folders -o -r mirrors made; nullopt (and the reason
// shown) when they cannot be.
std::optional<NotesTarget> ChooseTarget(const DeckEntry& deck, const BatchSwitches& switches,
                                        UserInterface& ui, platform::FileSystem& files) {
  if (switches.toStdout || deck.fromStdin) return NotesTarget{true, {}};
  const std::string extension(switches.format->extension);
  if (!switches.outputDir) return NotesTarget{false, UserPath(deck.path + extension)};
  const std::string folder = platform::WithTrailingSeparator(*switches.outputDir) + deck.mirrored;
  if (!deck.mirrored.empty()) {
    if (const Status made = files.ForceDirectories(UserPath(folder)); !made.ok()) {
      ui.ShowMessage(UiText::Own("次のフォルダを作成できません: ") +
                     UiText::Narrow("'" + folder + "': " + made.reason()));
      return std::nullopt;
    }
  }
  const std::string name = deck.path.substr(platform::FolderOf(deck.path).size());
  return NotesTarget{false, UserPath(folder + name + extension)};
}

// The overwrite rule: whether existing notes are replaced, as -f, -n or the
// user's answer say; `end` tells the batch when they were kept unasked for.
bool ReplaceExisting(const UserPath& notes, const DeckSettings& settings, UserInterface& ui,
                     DeckEnd& end) {
  const BatchSwitches& switches = settings.switches;
  if (switches.force) return true;
  if (switches.noClobber) {
    // As asked: the deck counts as done.
    if (switches.verbose)
      ui.ShowMessage(notes.Shown() + UiText::Own(" はすでに存在するので、残しました"));
    return false;
  }
  if (!settings.canAsk) {
    end = DeckEnd::kKeptUnconfirmed;
    ui.ShowMessage(notes.Shown() +
                   UiText::Own(" はすでに存在するので、上書きしませんでした (上書きするには -f)"));
    return false;
  }
  const bool yes =
      ui.Confirm(notes.Shown() + UiText::Own(" はすでに存在します。上書きしますか? [y/N] "));
  if (!yes) end = DeckEnd::kKeptUnconfirmed;
  return yes;
}

enum class NotesEnd { kWritten, kKept };

// One deck's run: the deck through the pipeline, its notes to their
// target, and what the user is told.
class CommandDeck {
 public:
  CommandDeck(const DeckEntry& deck, const DeckSettings& settings, DeckVoice& voice,
              platform::FileSystem& files)
      : deck_(deck),
        settings_(settings),
        voice_(voice),
        files_(files),
        ui_(voice.ui,
            settings.archiver ? UiText::Narrow(std::string(settings.archiver->name)) : UiText()) {}

  DeckResult Run() {
    DeckResult result;
    const std::optional<NotesTarget> target = ChooseTarget(deck_, settings_.switches, ui_, files_);
    if (!target) {
      result.end = DeckEnd::kFailed;
      return result;
    }
    const DeckOutcome outcome = ReadNotes(*target, result.end);
    result.reported = ui_.reported();
    // The notes hold "?" where the locale's character set had no place for
    // a character.
    if (outcome.end != DeckOutcome::End::kFailed && TellReplacedCharacters(replaced_, ui_))
      result.reported = true;
    switch (outcome.end) {
      case DeckOutcome::End::kRead:
        if (notes_ == NotesEnd::kWritten && settings_.switches.verbose && !target->streamed)
          ui_.ShowMessage(UiText::Own("ノートを書き出しました: ") + target->path.Shown());
        break;
      case DeckOutcome::End::kNothingRead:
      case DeckOutcome::End::kFailed:
        ui_.ShowMessage(outcome.status.text());
        result.end = DeckEnd::kFailed;
        break;
    }
    return result;
  }

 private:
  // The source: the archive read in place, or unpacked by the library that
  // --archiver names.
  std::unique_ptr<DeckSource> OpenSource() {
    const UserPath path(deck_.path);
    if (!settings_.archiver) return InPlaceFileSource(path, ui_, files_);
    const Archiver& archiver = *settings_.archiver;
    return UnpackedSource(
        path,
        UnpackingOpener(
            settings_.scratchFolder,
            [&archiver, this](const std::string& archivePath, const std::string& folder) {
              return archiver.extract(archivePath, folder, ui_, files_);
            },
            ui_, files_),
        files_);
  }

  // The deck walked into the format's writer, and the notes written to the
  // target under the overwrite rule.
  DeckOutcome ReadNotes(const NotesTarget& target, DeckEnd& end) {
    return target.streamed ? Streamed() : Saved(target, end);
  }

  // Held until the deck has ended, then passed on in argument order: a deck
  // that fails half-way puts nothing on the stream. Several decks' notes in
  // one stream each follow the format's header; where the stream begins and
  // ends is the batch's (DeckVoice::writeNotes).
  DeckOutcome Streamed() {
    const NotesFormat& format = *settings_.switches.format;
    StringOutput held;
    if (settings_.withHeaders) (void)held.Write(format.deckHeader(deck_.shown));
    const std::unique_ptr<NotesWriter> writer =
        format.makeWriter(deck_.shown, settings_.codePage, held);
    StoppingSource source(OpenSource());
    return ReadDeck(source, Options(), *writer, [&](const DeckOutcome& walked) {
      replaced_ = writer->replacedCharacters();
      if (walked.end == DeckOutcome::End::kRead) voice_.writeNotes(held.Take());
      return Status::Ok();
    });
  }

  // Written to the file as the walk goes; its failure is told after the
  // question, and never an existing file replaced by nothing.
  DeckOutcome Saved(const NotesTarget& target, DeckEnd& end) {
    const NotesFormat& format = *settings_.switches.format;
    const std::unique_ptr<platform::PendingFile> file = files_.NewPendingFile(target.path);
    platform::FailureAtCommit output(*file);
    (void)output.Write(format.outputBegin);
    const std::unique_ptr<NotesWriter> writer =
        format.makeWriter(deck_.shown, settings_.codePage, output);
    StoppingSource source(OpenSource());
    return ReadDeck(source, Options(), *writer, [&](const DeckOutcome& walked) {
      replaced_ = writer->replacedCharacters();
      (void)output.Write(format.outputEnd);
      if (walked.end != DeckOutcome::End::kRead) return Status::Ok();
      if (files_.FileExists(target.path) && !ReplaceExisting(target.path, settings_, ui_, end)) {
        notes_ = NotesEnd::kKept;
        return Status::Ok();
      }
      // A notes file is put in place whole or not at all, also when a
      // signal came.
      StopIfSignalled();
      return platform::CommitForTheUser(*file);
    });
  }

  WalkOptions Options() {
    return {settings_.switches.format->needs, settings_.switches.skipHidden, &walkReports_,
            settings_.switches.verbose};
  }

  const DeckEntry& deck_;
  const DeckSettings& settings_;
  DeckVoice& voice_;
  StoppingFiles files_;
  ReportNotingUi ui_;
  ShownWalkReports walkReports_{ui_, settings_.switches.verbose};
  NotesEnd notes_ = NotesEnd::kWritten;
  std::size_t replaced_ = 0;  // characters the code page had no place for
};

}  // namespace

void StopIfSignalled() {
  if (platform::PendingSignal() != 0) throw RunInterrupted{};
}

DeckResult RunCommandDeck(const DeckEntry& deck, const DeckSettings& settings, DeckVoice& voice,
                          platform::FileSystem& systemFiles) {
  return CommandDeck(deck, settings, voice, systemFiles).Run();
}

}  // namespace command
