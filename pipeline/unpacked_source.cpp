/*
 * Makes a deck source from a path and an opener function given by the caller, which does all the
 * work of opening.
 */
#include "pipeline/unpacked_source.h"

#include <utility>

#include "archive/why_no_deck.h"

namespace {

class Unpacked : public DeckSource {
 public:
  Unpacked(UserPath path, DeckPartsOpener open, platform::FileSystem& files)
      : path_(std::move(path)), open_(std::move(open)), files_(files) {}
  // What the library or the unpacking says stands as it is.
  OpenedDeck Open() override { return open_(path_); }
  // Open does not consult this; the pipeline asks for it after a walk that read nothing.
  std::optional<Status> FirstBytesReason() override { return WhyNoDeck(path_, files_); }

 private:
  UserPath path_;
  DeckPartsOpener open_;
  platform::FileSystem& files_;
};

}  // namespace

std::unique_ptr<DeckSource> UnpackedSource(UserPath path, DeckPartsOpener open,
                                           platform::FileSystem& files) {
  return std::make_unique<Unpacked>(std::move(path), std::move(open), files);
}
