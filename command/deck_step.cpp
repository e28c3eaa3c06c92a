#include "command/deck_step.h"

#include "archive/seven_zip_route.h"
#include "archive/unpacked_deck.h"
#include "archive/unzip_route.h"
#include "common/app_error.h"
#include "common/byte_output.h"
#include "notes/deck_read.h"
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

// The run's file system, which stops the run at the next part read from an
// unpacked deck once a signal came.
class StoppingFiles : public platform::FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  std::unique_ptr<platform::FileContent> OpenFileContentIfFile(const UserPath& path) override {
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
  std::unique_ptr<platform::FileContent> Part(std::string_view name) override {
    StopIfSignalled();
    return parts_->Part(name);
  }
  void Close() override { parts_->Close(); }

 private:
  std::unique_ptr<DeckParts> parts_;
};

// The source: the archive read in place, or unpacked by the library that
// --archiver names. Raises AppError when the deck cannot be read at all.
std::unique_ptr<DeckParts> OpenSource(const DeckEntry& deck, const DeckSettings& settings,
                                      UserInterface& ui, platform::FileSystem& files) {
  DeckSource source{UserPath(deck.path), std::nullopt, {}};
  if (settings.archiver) {
    const Archiver archiver = *settings.archiver;
    source.unpack = [&, archiver](const UserPath& path) {
      return OpenUnpackedDeck(
          path, settings.scratchFolder,
          [&](const std::string& archivePath, const std::string& folder) {
            if (archiver == Archiver::kSevenZip)
              SevenZipExtract(archivePath, folder, ui);
            else
              UnzipExtract(archivePath, folder, ui, files);
          },
          ui, files);
    };
  }
  return std::make_unique<StoppingParts>(OpenDeck(source, ui, files));
}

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

enum class NotesEnd { kWritten, kKept, kNothingRead };

// The deck walked into the format's writer, and the notes written to the
// target under the overwrite rule. Raises AppError on the first failure;
// the deck's parts then stay open (an unpacked folder stays).
NotesEnd WriteNotes(const DeckEntry& deck, const DeckSettings& settings, const NotesTarget& target,
                    DeckVoice& voice, UserInterface& ui, platform::FileSystem& files, DeckEnd& end,
                    std::size_t& replaced) {
  const NotesFormat& format = *settings.switches.format;
  const std::unique_ptr<DeckParts> parts = OpenSource(deck, settings, ui, files);
  const WalkOptions options{format.needs, settings.switches.skipHidden, &ui};
  NotesEnd notes = NotesEnd::kWritten;
  if (target.streamed) {
    // Held until the deck has ended, then passed on in argument order: a
    // deck that fails half-way puts nothing on the stream. Several decks'
    // notes in one stream each follow the format's header; where the
    // stream begins and ends is the batch's (DeckVoice::writeNotes).
    StringOutput held;
    if (settings.withHeaders) (void)held.Write(format.deckHeader(deck.shown));
    const std::unique_ptr<NotesWriter> writer =
        format.makeWriter(deck.shown, settings.codePage, held);
    const bool read = WalkOpenDeck(*parts, options, *writer);
    replaced = writer->replacedCharacters();
    if (read)
      voice.writeNotes(held.Take());
    else
      notes = NotesEnd::kNothingRead;
  } else {
    // Written to the file as the walk goes; its failure is told after the
    // question, and never an existing file replaced by nothing.
    const std::unique_ptr<platform::PendingFile> file = files.NewPendingFile(target.path);
    platform::FailureAtCommit output(*file);
    (void)output.Write(format.outputBegin);
    const std::unique_ptr<NotesWriter> writer =
        format.makeWriter(deck.shown, settings.codePage, output);
    const bool read = WalkOpenDeck(*parts, options, *writer);
    replaced = writer->replacedCharacters();
    (void)output.Write(format.outputEnd);
    if (!read) {
      notes = NotesEnd::kNothingRead;
    } else if (files.FileExists(target.path) && !ReplaceExisting(target.path, settings, ui, end)) {
      notes = NotesEnd::kKept;
    } else {
      // A notes file is put in place whole or not at all, also when a
      // signal came.
      StopIfSignalled();
      if (!file->Commit().ok()) throw AppError(file->FailureText());
    }
  }
  parts->Close();
  return notes;
}

// The outcome as the user is told and the batch counts it.
void TellOutcome(NotesEnd notes, const NotesTarget& target, const DeckEntry& deck,
                 const BatchSwitches& switches, UserInterface& ui, platform::FileSystem& files,
                 DeckResult& result) {
  switch (notes) {
    case NotesEnd::kWritten:
      if (switches.verbose && !target.streamed)
        ui.ShowMessage(UiText::Own("ノートを書き出しました: ") + target.path.Shown());
      break;
    case NotesEnd::kKept: break;
    case NotesEnd::kNothingRead:
      ui.ShowMessage(WhyNothingRead({UserPath(deck.path), std::nullopt, {}}, files).text());
      result.end = DeckEnd::kFailed;
      break;
  }
}

}  // namespace

void StopIfSignalled() {
  if (platform::PendingSignal() != 0) throw RunInterrupted{};
}

DeckResult RunCommandDeck(const DeckEntry& deck, const DeckSettings& settings, DeckVoice& voice,
                          platform::FileSystem& systemFiles) {
  DeckResult result;
  StoppingFiles files(systemFiles);
  ReportNotingUi ui(
      voice.ui, settings.archiver ? UiText::Narrow(ArchiverLibrary(*settings.archiver)) : UiText());
  const std::optional<NotesTarget> target = ChooseTarget(deck, settings.switches, ui, files);
  if (!target) {
    result.end = DeckEnd::kFailed;
    return result;
  }

  std::optional<NotesEnd> notes;
  UiText failure;
  std::size_t replaced = 0;
  try {
    notes = WriteNotes(deck, settings, *target, voice, ui, files, result.end, replaced);
  } catch (const AppError& error) {
    failure = error.text();
  }
  result.reported = ui.reported();
  // The notes hold "?" where the locale's character set had no place for a
  // character.
  if (notes && TellReplacedCharacters(replaced, ui)) result.reported = true;
  if (!notes) {
    ui.ShowMessage(failure);
    result.end = DeckEnd::kFailed;
    return result;
  }
  TellOutcome(*notes, *target, deck, settings.switches, ui, files, result);
  return result;
}

}  // namespace command
