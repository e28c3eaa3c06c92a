/*
 * Opens a deck, walks its slides into a sink and reports failure as a DeckError. ReadDeck chains
 * the steps: OpenDeck, WalkOpenDeck, Close, then WhyNothingRead if the walk gave nothing. Both a
 * failed open and an empty walk ask the deck's first bytes for the reason before falling back to a
 * general one.
 */
#include "notes/deck_read.h"

#include <string>

#include "archive/in_place_deck.h"
#include "archive/why_no_deck.h"

namespace {

std::optional<DeckError> FirstBytesReason(const DeckSource& source, platform::FileSystem& files) {
  return source.bytes ? WhyNoDeck(*source.bytes) : WhyNoDeck(source.path, files);
}

}  // namespace

std::unique_ptr<DeckParts> OpenDeck(const DeckSource& source, UserInterface& ui,
                                    platform::FileSystem& files) {
  // Takes precedence over `bytes`, and stays outside the try so that its errors skip the
  // first-bytes lookup.
  if (source.unpack) return source.unpack(source.path);
  // The archive reader decides what it can read (a deck behind a
  // self-extractor's stub too); the first bytes only name the reason when
  // it cannot.
  try {
    return source.bytes ? OpenDeckInMemory(*source.bytes, source.path.bytes(), ui)
                        : OpenDeckInPlace(source.path, ui);
  } catch (const DeckError&) {
    if (std::optional<DeckError> why = FirstBytesReason(source, files)) throw *why;
    throw;
  }
}

bool WalkOpenDeck(DeckParts& parts, const WalkOptions& options, SlideSink& sink) {
  // The presentation part is searched only when the walk met no slide.
  return WalkDeck(parts, options, sink).anySlide || ListsNoSlides(parts);
}

DeckError WhyNothingRead(const DeckSource& source, platform::FileSystem& files) {
  if (std::optional<DeckError> why = FirstBytesReason(source, files)) return *why;
  return DeckError(DeckFault::kNoSlides,
                   UiText::Own("スライドを読み取れなかったので、何も書き出していません"));
}

void ReadDeck(const DeckSource& source, const WalkOptions& options, SlideSink& sink,
              UserInterface& ui, platform::FileSystem& files) {
  try {
    const std::unique_ptr<DeckParts> parts = OpenDeck(source, ui, files);
    const bool read = WalkOpenDeck(*parts, options, sink);
    // Closing first is fine: the reason comes from `source`, not from the parts.
    parts->Close();
    if (!read) throw WhyNothingRead(source, files);
  } catch (const DeckError&) {
    // Keeps the DeckError's own kind, which the handler below would replace with kOther.
    throw;
  } catch (const AppError& error) {
    throw DeckError(DeckFault::kOther, error.text());
  }
}

bool TellReplacedCharacters(std::size_t replaced, UserInterface& ui) {
  if (replaced == 0) return false;
  ui.ShowMessage(UiText::Narrow(std::to_string(replaced)) +
                 UiText::Own(" 文字はロケールの文字コードで表せないので、「?」に置き換えました"));
  return true;
}
