#include "archive/why_no_deck.h"

#include <string>

#include "archive/compound_file.h"

namespace {

// `start` is the file's first kCompoundHeaderSize bytes (fewer in a shorter
// file), which the signature and the header then come from.
std::optional<Status> FromFirstBytes(const std::string& start, const ReadBytesAt& read) {
  if (start.empty()) return Status::Failure(Fault::kEmpty, UiText::Own("空のファイルです"));
  const CompoundKind kind =
      ClassifyCompoundFile([&](std::uint64_t offset, std::size_t count) -> std::string {
        if (offset == 0 && count <= kCompoundHeaderSize) return start.substr(0, count);
        return read(offset, count);
      });
  switch (kind) {
    case CompoundKind::kNotCompound: return std::nullopt;
    case CompoundKind::kEncryptedDeck:
      return Status::Failure(Fault::kEncrypted, UiText::Own("暗号化されています (パスワード保護)"));
    case CompoundKind::kLegacyPowerPoint:
      return Status::Failure(
          Fault::kLegacyPowerPoint,
          UiText::Own("PowerPoint 97-2003形式のファイルで、.pptxではありません"));
    case CompoundKind::kOther:
      return Status::Failure(
          Fault::kOtherCompound,
          UiText::Own("複合ドキュメント形式の別のファイルで、.pptxではありません"));
  }
  return std::nullopt;
}

}  // namespace

std::optional<Status> WhyNoDeck(const UserPath& deck, platform::FileSystem& files) {
  const Result<std::unique_ptr<platform::FileReader>> file = files.OpenReader(deck);
  if (!file.ok()) return file.status;
  const Result<std::string> start = file.value->ReadAt(0, kCompoundHeaderSize);
  if (!start.ok()) return start.status;
  return FromFirstBytes(start.value, [&](std::uint64_t offset, std::size_t count) {
    const Result<std::string> bytes = file.value->ReadAt(offset, count);
    return bytes.ok() ? bytes.value : std::string();
  });
}

std::optional<Status> WhyNoDeck(std::string_view deck) {
  const auto at = [deck](std::uint64_t offset, std::size_t count) {
    return offset < deck.size() ? std::string(deck.substr(offset, count)) : std::string();
  };
  return FromFirstBytes(at(0, kCompoundHeaderSize), at);
}
