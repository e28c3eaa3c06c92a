#include "core_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <memory>
#include <utility>

#include "archive/in_memory_deck.h"
#include "archive/in_place_deck.h"
#include "command/compound_file.h"
#include "command/user_language.h"
#include "common/app_error.h"
#include "notes/deck_walk.h"
#include "notes/text_notes.h"
#include "platform/platform.h"
#include "platform/posix/codepage_posix.h"

namespace orvpy {
namespace {

// The texts the deck readers fail with that say what kind of failure it is.
constexpr std::string_view kNotZipKey = "ZIP書庫ではないか、途中で切れています";
constexpr std::string_view kDamagedKey = "ZIP書庫が壊れています: ";

// Gathers what the core shows for one deck as the command's lines after
// "orvindalmquessa: DECK: ", one per line.
class CollectingUi : public UserInterface {
 public:
  explicit CollectingUi(std::vector<std::string>& lines) : lines_(lines) {}
  void ShowMessage(const UiText& text) override { Add(command::TerminalText(text)); }
  bool Confirm(const UiText&) override { return false; }
  void ShowReport(const UiText& text, const UiText& caption) override {
    const std::string prefix = caption.empty() ? "" : command::TerminalText(caption) + ": ";
    std::string report = command::TerminalText(text);
    std::size_t start = 0;
    while (start < report.size()) {
      std::size_t end = report.find('\n', start);
      if (end == std::string::npos) end = report.size();
      std::string line = report.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) Add(prefix + line);
      start = end + 1;
    }
  }
  void ShowError(const UiText& text) override { Add(command::TerminalText(text)); }

 private:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  std::vector<std::string>& lines_;
};

// Reads the deck's bytes at an offset, from memory or from its file.
class DeckBytes {
 public:
  explicit DeckBytes(const DeckSource& deck) : deck_(deck) {
    if (deck.bytes) return;
    fd_ = open(deck.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st;
    if (fd_ < 0)
      error_ = errno;
    else if (fstat(fd_, &st) != 0)
      error_ = errno;
    else if (!S_ISREG(st.st_mode))
      error_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  }
  ~DeckBytes() {
    if (fd_ >= 0) close(fd_);
  }
  DeckBytes(const DeckBytes&) = delete;
  DeckBytes& operator=(const DeckBytes&) = delete;

  int error() const { return error_; }

  std::string At(std::uint64_t offset, std::size_t count) const {
    if (deck_.bytes) {
      if (offset >= deck_.bytes->size()) return {};
      return std::string(deck_.bytes->substr(offset, count));
    }
    std::string out(count, '\0');
    const ssize_t n = pread(fd_, out.data(), count, static_cast<off_t>(offset));
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
  }

 private:
  const DeckSource& deck_;
  int fd_ = -1;
  int error_ = 0;
};

// Why a deck gave no notes, asked only once it failed: the system's error
// for a file that cannot be read, then what its first bytes say, as the
// command names it, then the reader's own reason (empty when the deck
// gave no slide).
void NameFailure(const DeckSource& deck, const UiText& reason, DeckResult& result) {
  const DeckBytes bytes(deck);
  if (bytes.error() != 0) {
    result.failure = Failure::kSystem;
    result.error = bytes.error();
    return;
  }
  if (bytes.At(0, 1).empty()) {
    result.failure = Failure::kNotADeck;
    result.reason = command::TerminalText(UiText::Own("空のファイルです"));
    return;
  }
  switch (command::ClassifyCompoundFile(
      [&](std::uint64_t offset, std::size_t count) { return bytes.At(offset, count); })) {
    case command::CompoundKind::kNotCompound: break;
    case command::CompoundKind::kEncryptedDeck:
      result.failure = Failure::kEncrypted;
      result.reason = command::TerminalText(UiText::Own("暗号化されています (パスワード保護)"));
      return;
    case command::CompoundKind::kLegacyPowerPoint:
      result.failure = Failure::kLegacy;
      result.reason = command::TerminalText(
          UiText::Own("PowerPoint 97-2003形式のファイルで、.pptxではありません"));
      return;
    case command::CompoundKind::kOther:
      result.failure = Failure::kNotADeck;
      result.reason = command::TerminalText(
          UiText::Own("複合ドキュメント形式の別のファイルで、.pptxではありません"));
      return;
  }
  if (reason.empty()) {
    result.failure = Failure::kNotADeck;
    result.reason = command::TerminalText(
        UiText::Own("スライドを読み取れなかったので、何も書き出していません"));
    return;
  }
  const auto& pieces = reason.pieces();
  const std::string_view key = pieces.empty() ? std::string_view() : pieces.front().bytes;
  result.failure = key == kNotZipKey              ? Failure::kNotADeck
                   : key.starts_with(kDamagedKey) ? Failure::kDamaged
                                                  : Failure::kOther;
  result.reason = command::TerminalText(reason);
}

// The records as the walk hands them over.
class RecordSink : public SlideSink {
 public:
  explicit RecordSink(std::vector<orvpy::Slide>& slides) : slides_(slides) {}
  void Slide(const SlideRecord& record) override {
    slides_.push_back({record.number, record.title, record.section, record.hidden,
                       record.notes ? std::optional(record.notes->text) : std::nullopt});
  }

 private:
  std::vector<orvpy::Slide>& slides_;
};

DeckResult Run(const DeckSource& deck, bool skipHidden, bool asData) {
  DeckResult result;
  CollectingUi ui(result.problems);
  platform::TakeReplacedCharacterCount();
  bool anyNotes = false;
  UiText failure;
  try {
    const std::unique_ptr<DeckParts> parts = deck.bytes
                                                 ? OpenDeckInMemory(*deck.bytes, "<bytes>", ui)
                                                 : OpenDeckInPlace(UserPath(deck.path), ui);
    WalkEnd walked;
    if (asData) {
      RecordSink sink(result.slides);
      walked = WalkDeck(*parts, {{.facts = true, .dataNotes = true}, skipHidden, &ui}, sink);
    } else {
      TextNotes writer;
      walked = WalkDeck(*parts, {TextNotes::kNeeds, false, &ui}, writer);
      result.text = writer.Take();
    }
    // A deck without slides gives nothing, unless its presentation rightly
    // lists none.
    anyNotes = walked.anySlide || ListsNoSlides(*parts);
    parts->Close();
  } catch (const AppError& error) {
    failure = error.text();
  }
  if (!anyNotes) {
    NameFailure(deck, failure, result);
    result.slides.clear();
    result.text.clear();
    return result;
  }
  if (const std::size_t replaced = platform::TakeReplacedCharacterCount(); replaced > 0)
    ui.ShowMessage(UiText::Narrow(std::to_string(replaced)) +
                   UiText::Own(" 文字はロケールの文字コードで表せないので、「?」に置き換えました"));
  return result;
}

}  // namespace

DeckResult ReadRecords(const DeckSource& deck, bool skipHidden) {
  return Run(deck, skipHidden, true);
}

DeckResult ReadText(const DeckSource& deck) { return Run(deck, false, false); }

std::string TextCodePage() {
  const char* current = std::setlocale(LC_ALL, nullptr);
  const std::string host = current != nullptr ? current : "C";
  std::string name = platform::posix::CurrentCodePage();
  std::setlocale(LC_ALL, host.c_str());
  return name;
}

}  // namespace orvpy
