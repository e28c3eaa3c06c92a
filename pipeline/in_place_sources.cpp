/*
 * Two deck sources that read the archive where it lies, one from a file and one from bytes in
 * memory; they differ in the opener and the first-bytes check they call. Both pass their opener's
 * result through one shared step, which asks the same source for a reason when opening failed. The
 * pipeline can ask for that reason again later, when a deck opens but yields no slide.
 */
#include "pipeline/in_place_sources.h"

#include <utility>

#include "archive/in_place_deck.h"
#include "archive/why_no_deck.h"

namespace {

// The archive reader decides what it can read (a deck behind a
// self-extractor's stub too); the first bytes only name the reason when it
// cannot.
template <class Source>
OpenedDeck OpenedOrWhy(OpenedDeck opened, Source& source) {
  if (opened.ok()) return opened;
  if (std::optional<Status> why = source.FirstBytesReason()) return OpenedDeck::Error(*why);
  // The first bytes told nothing, so the opener's own error stands.
  return opened;
}

// Keeps its own copy of the path, since opening and the look at the first bytes both need it.
class InPlaceFile : public DeckSource {
 public:
  InPlaceFile(UserPath path, UserInterface& reports, platform::FileSystem& files)
      : path_(std::move(path)), reports_(reports), files_(files) {}
  OpenedDeck Open() override { return OpenedOrWhy(OpenDeckInPlace(path_, reports_), *this); }
  std::optional<Status> FirstBytesReason() override { return WhyNoDeck(path_, files_); }

 private:
  UserPath path_;
  UserInterface& reports_;
  platform::FileSystem& files_;
};

class InMemory : public DeckSource {
 public:
  InMemory(std::string_view bytes, std::string name, UserInterface& reports,
           std::uint64_t largestPart)
      : bytes_(bytes), name_(std::move(name)), reports_(reports), largestPart_(largestPart) {}
  OpenedDeck Open() override {
    return OpenedOrWhy(OpenDeckInMemory(bytes_, name_, reports_, largestPart_), *this);
  }
  std::optional<Status> FirstBytesReason() override { return WhyNoDeck(bytes_); }

 private:
  // Only a view of the caller's bytes is held, while the name is the source's own string.
  std::string_view bytes_;
  std::string name_;
  UserInterface& reports_;
  std::uint64_t largestPart_;
};

}  // namespace

std::unique_ptr<DeckSource> InPlaceFileSource(UserPath path, UserInterface& reports,
                                              platform::FileSystem& files) {
  return std::make_unique<InPlaceFile>(std::move(path), reports, files);
}

std::unique_ptr<DeckSource> InMemorySource(std::string_view bytes, std::string name,
                                           UserInterface& reports, std::uint64_t largestPart) {
  return std::make_unique<InMemory>(bytes, std::move(name), reports, largestPart);
}
