#include "archive/unpacked_deck.h"

#include <utility>

#include "archive/scratch_folder.h"

namespace {

class UnpackedDeck : public DeckParts {
 public:
  UnpackedDeck(const std::string& scratchFolder, UserInterface& ui, platform::FileSystem& files)
      : scratch_(scratchFolder), ui_(ui), files_(files) {}

  Status Unpack(const UserPath& deckPath, const ArchiveExtractor& extract) {
    // Another run of the program uses the same folder: it waits until this
    // deck is done with it. Without a lock file (a folder nobody may write)
    // there is nothing to share either.
    lock_ = files_.LockExclusively(UserPath(ScratchLockFile(scratch_.bytes())));
    // Parts left behind by an earlier deck or run must not be read as this
    // deck's own.
    if (files_.FolderExists(scratch_) && !files_.DeleteFolder(scratch_).ok())
      return Status::Failure(Fault::kOther, FolderNotRemovedText());
    input_ = files_.NameForArchiver(deckPath, scratch_);
    return extract(input_->path(), scratch_.bytes());
  }

  platform::FileContentResult Part(std::string_view name) override {
    std::string path = scratch_.bytes();
    path += platform::PathSeparator();
    for (char c : name) path += c == '/' ? platform::PathSeparator() : c;
    return files_.OpenFileContentIfFile(UserPath(path));
  }

  void Close() override {
    if (!files_.DeleteFolder(scratch_).ok()) ui_.ShowMessage(FolderNotRemovedText());
  }

 private:
  const UserPath scratch_;
  UserInterface& ui_;
  platform::FileSystem& files_;
  // Released after the name the archiver was handed (a copy beside the
  // folder goes with it).
  std::unique_ptr<platform::ProcessLock> lock_;
  std::unique_ptr<platform::ArchiverInput> input_;
};

}  // namespace

OpenedDeck OpenUnpackedDeck(const UserPath& deckPath, const std::string& scratchFolder,
                            const ArchiveExtractor& extract, UserInterface& ui,
                            platform::FileSystem& files) {
  auto deck = std::make_unique<UnpackedDeck>(scratchFolder, ui, files);
  if (const Status unpacked = deck->Unpack(deckPath, extract); !unpacked.ok())
    return OpenedDeck::Error(unpacked);
  return OpenedDeck::Of(std::move(deck));
}

DeckPartsOpener UnpackingOpener(std::string scratchFolder, ArchiveExtractor extract,
                                UserInterface& ui, platform::FileSystem& files) {
  return [scratchFolder = std::move(scratchFolder), extract = std::move(extract), &ui,
          &files](const UserPath& deckPath) {
    return OpenUnpackedDeck(deckPath, scratchFolder, extract, ui, files);
  };
}
