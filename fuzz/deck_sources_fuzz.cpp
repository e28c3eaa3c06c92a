// Differential fuzzing of the two ways a deck's parts are had: read in place
// from the archive, and unpacked into a folder as the archiver libraries do
// (our ZIP reader's extraction, which both of ours run). Decks are built
// from the fuzzer's bytes (fuzzed_zip.h: a deck's names and parts, entries
// that fail their checks, the departures from the format): both must give
// the same notes, or both none. A deck on which they differ is left as
// differing-deck.pptx in the current folder. Set TMPDIR to a memory file
// system (/dev/shm) for speed.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "archive/in_place_deck.h"
#include "archive/unpacked_deck.h"
#include "formats/text/text_notes.h"
#include "fuzz_files.h"
#include "fuzzed_zip.h"
#include "platform/platform.h"
#include "zipreader/zip_reader.h"

namespace {

namespace fs = std::filesystem;

class QuietUi : public UserInterface {
 public:
  void ShowMessage(const UiText&) override {}
  bool Confirm(const UiText&) override { return true; }
  void ShowReport(const UiText&, const UiText&) override {}
  void ShowError(const UiText&) override {}
};

class QuietReport : public zipreader::Listener {
 public:
  void Report(zipreader::Problem, std::string_view, std::string_view) override {}
};

const std::filesystem::path& Base() { return FuzzFolder("deckfuzz"); }

// The deck's notes file bytes, or nullopt when it failed or gave no slide.
std::optional<std::string> Notes(const std::string& deck, const DeckPartsOpener& opener) {
  const OpenedDeck opened = opener(UserPath(deck));
  if (!opened.ok()) return std::nullopt;
  StringOutput output;
  TextNotes text(platform::CodePage::Utf8(), output);
  if (!WalkDeck(*opened.value, {TextNotes::kNeeds}, text).ok()) return std::nullopt;
  std::string bytes = output.Take();
  opened.value->Close();
  if (bytes.empty()) return std::nullopt;
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string zip = FuzzedDeck(data, size);
  const std::string deck = (Base() / "deck.pptx").string();
  WriteFile(deck, zip);

  QuietUi ui;
  const auto inPlace = Notes(deck, InPlaceOpener(ui));
  const DeckPartsOpener unpacking =
      UnpackingOpener((Base() / "scratch").string(),
                      [](const std::string& archive, const std::string& folder) {
                        QuietReport report;
                        zipreader::Extract(archive, folder, {}, report);
                        return Status::Ok();
                      },
                      ui, platform::SystemFileSystem());
  const auto unpacked = Notes(deck, unpacking);
  fs::remove_all(Base() / "scratch");

  if (inPlace != unpacked) {
    WriteFile("differing-deck.pptx", zip);
    std::fprintf(stderr, "the sources differ on differing-deck.pptx: %zu and %zu lines\n",
                 inPlace ? inPlace->size() : 0, unpacked ? unpacked->size() : 0);
    abort();
  }
  return 0;
}
