// Compound files told apart by their streams' names, and hostile ones that
// must neither loop nor read out of bounds; why a file is no deck, named
// alike from its file and from memory.
#include "archive/compound_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/why_no_deck.h"
#include "support/temp_folder.h"

namespace {

void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A compound file of 512-byte sectors: sector 0 the FAT, sector 1 the
// directory, which holds `names`; the directory's chain ends at once, or
// points back at itself when `loop`.
std::string CompoundFile(const std::vector<std::string>& names, bool loop = false) {
  std::string file(512 * 3, '\0');
  file.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  file[0x1E] = 9;        // 512-byte sectors
  Put32(file, 0x30, 1);  // the directory starts at sector 1
  Put32(file, 0x4C, 0);  // the FAT is sector 0
  for (std::size_t i = 1; i < 109; ++i) Put32(file, 0x4C + 4 * i, 0xFFFFFFFF);
  const std::size_t fat = 512;
  Put32(file, fat + 0, 0xFFFFFFFD);
  Put32(file, fat + 4, loop ? 1 : 0xFFFFFFFE);
  const std::size_t directory = 1024;
  for (std::size_t n = 0; n < names.size() && n < 4; ++n) {
    const std::size_t entry = directory + 128 * n;
    for (std::size_t i = 0; i < names[n].size(); ++i) file[entry + 2 * i] = names[n][i];
    file[entry + 0x40] = static_cast<char>(2 * (names[n].size() + 1));
  }
  return file;
}

CompoundKind Classify(const std::string& file) {
  return ClassifyCompoundFile([&file](std::uint64_t offset, std::size_t count) -> std::string {
    if (offset >= file.size()) return {};
    return file.substr(offset, count);
  });
}

TEST(ClassifyCompoundFile, TellsEncryptedDecksFromLegacyFilesAndOthers) {
  const struct {
    std::string file;
    CompoundKind kind;
  } cases[] = {
      {CompoundFile({"Root Entry", "EncryptionInfo", "EncryptedPackage"}),
       CompoundKind::kEncryptedDeck},
      {CompoundFile({"Root Entry", "PowerPoint Document", "Current User"}),
       CompoundKind::kLegacyPowerPoint},
      {CompoundFile({"Root Entry", "WordDocument"}), CompoundKind::kOther},
      {CompoundFile({"Root Entry", "PowerPoint Document"}, /*loop=*/true),
       CompoundKind::kLegacyPowerPoint},
      {CompoundFile({"Root Entry"}).substr(0, 100), CompoundKind::kOther},  // header cut
      {"PK\x03\x04 a zip", CompoundKind::kNotCompound},
      {"", CompoundKind::kNotCompound},
  };
  for (const auto& c : cases) EXPECT_EQ(Classify(c.file), c.kind);
}

TEST(ClassifyCompoundFile, ADirectoryPointingOutsideTheFileIsAnotherCompoundFile) {
  std::string file = CompoundFile({"Root Entry", "EncryptedPackage"});
  Put32(file, 0x30, 0x7FFFFFF0);
  EXPECT_EQ(Classify(file), CompoundKind::kOther);
}

// A hostile header costs a few reads, not thousands: each FAT sector is read
// once, and a chain that comes back to a sector ends there.
TEST(ClassifyCompoundFile, ReadsEachSectorOnceHoweverTheChainRuns) {
  const struct {
    std::string name;
    std::string file;
    std::size_t reads;
  } cases[] = {
      {"loop", CompoundFile({"Root Entry", "PowerPoint Document"}, /*loop=*/true), 3},
      {"end", CompoundFile({"Root Entry", "PowerPoint Document"}), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t reads = 0;
    const CompoundKind kind =
        ClassifyCompoundFile([&](std::uint64_t offset, std::size_t count) -> std::string {
          ++reads;
          return offset >= c.file.size() ? std::string() : c.file.substr(offset, count);
        });
    EXPECT_EQ(kind, CompoundKind::kLegacyPowerPoint);
    EXPECT_EQ(reads, c.reads);  // header, directory, FAT
  }
}

// The kind and the reason, from the file through one opening and from the
// same bytes in memory; nothing where the archive reader's reason stands.
TEST(WhyNoDeck, NamesTheKindAlikeFromTheFileAndFromMemory) {
  const struct {
    const char* label;
    std::string bytes;
    std::optional<Fault> fault;
    const char* reason;
  } cases[] = {
      {"empty", "", Fault::kEmpty, "空のファイルです"},
      {"encrypted", CompoundFile({"Root Entry", "EncryptionInfo", "EncryptedPackage"}),
       Fault::kEncrypted, "暗号化されています (パスワード保護)"},
      {"legacy", CompoundFile({"Root Entry", "PowerPoint Document"}), Fault::kLegacyPowerPoint,
       "PowerPoint 97-2003形式のファイルで、.pptxではありません"},
      {"other compound", CompoundFile({"Root Entry", "WordDocument"}), Fault::kOtherCompound,
       "複合ドキュメント形式の別のファイルで、.pptxではありません"},
      {"header cut", CompoundFile({"Root Entry"}).substr(0, 100), Fault::kOtherCompound,
       "複合ドキュメント形式の別のファイルで、.pptxではありません"},
      {"a ZIP archive", "PK\x03\x04 a zip", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    const std::string path = folder.Write("deck.pptx", c.bytes);
    const std::optional<Status> fromFile = WhyNoDeck(UserPath(path), platform::SystemFileSystem());
    const std::optional<Status> fromMemory = WhyNoDeck(c.bytes);
    ASSERT_EQ(fromFile.has_value(), c.fault.has_value());
    ASSERT_EQ(fromMemory.has_value(), c.fault.has_value());
    if (!c.fault) continue;
    EXPECT_EQ(fromFile->kind(), *c.fault);
    EXPECT_EQ(fromMemory->kind(), *c.fault);
    EXPECT_EQ(fromFile->reason(), c.reason);
    EXPECT_EQ(fromMemory->reason(), c.reason);
  }
}

TEST(WhyNoDeck, AFileTheSystemRefusesIsUnreadableWithItsErrno) {
  TempFolder folder;
  for (const auto& [path, code] :
       {std::pair{folder.path() + "missing.pptx", ENOENT}, std::pair{folder.path(), EISDIR}}) {
    SCOPED_TRACE(path);
    const std::optional<Status> why = WhyNoDeck(UserPath(path), platform::SystemFileSystem());
    ASSERT_TRUE(why);
    EXPECT_EQ(why->kind(), Fault::kSystem);
    EXPECT_EQ(why->code(), code);
    EXPECT_EQ(why->reason(), Status::Error(code).reason());
  }
}

}  // namespace
