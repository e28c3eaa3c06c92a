// Single entries read by name into memory: for every crafted archive the
// entry read is exactly the file the extraction writes under that name
// (or nothing where it writes nothing), and the problems told are those of
// the entries asked for.
#include "zipreader/archive_parts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/zip_builder.h"
#include "zipreader/report_text.h"
#include "zipreader/zip_reader.h"

namespace {

using ziptest::Item;

// Puts each crafted archive through three routes, ArchiveParts::Open on a file, OpenMemory on the
// same bytes and Extract into a scratch folder, and holds them to one expected content. Rows
// builds the archives, some with the two helpers that damage a name or share data. Told joins
// errors and warnings into one text in the order they come, which is compared whole, so a message
// missing, doubled or out of place fails. The last two tests cover archives that do not open and
// damage in entries not asked for.
class Told : public zipreader::Listener {
 public:
  void Report(zipreader::Problem problem, std::string_view subject,
              std::string_view detail) override {
    text += zipreader::ProblemLine(problem, subject, detail);
  }
  // The second argument is left out of the text, so the expected warnings are fixed words. The
  // prefix and line end are added here, while ProblemLine above brings its own.
  void Warn(zipreader::Warning warning, std::string_view) override {
    text += std::string("warning: ") + zipreader::WarningText(warning) + "\n";
  }
  std::string text;
};

// For the extraction, whose messages are not compared. Only Report must be overridden; Warn keeps
// what the base class does.
class Quiet : public zipreader::Listener {
 public:
  void Report(zipreader::Problem, std::string_view, std::string_view) override {}
};

// The archive with one byte of entry `index`'s central name flipped.
std::string WithCentralNameFlip(std::string zip, int index, std::size_t at) {
  // Reads a little-endian number from its highest byte down: the bytes 2E 01 give 0x01, then 0x01
  // << 8 | 0x2E = 302. Without the cast to unsigned char, a byte of 0x80 or more could be
  // sign-extended and spoil the higher bits.
  auto get = [&zip](std::size_t i, int bytes) {
    std::uint32_t value = 0;
    for (int b = bytes - 1; b >= 0; --b)
      value = value << 8 | static_cast<unsigned char>(zip[i + b]);
    return value;
  };
  // The end record takes the last 22 bytes only when the archive has no comment, and its four
  // bytes at 16 hold the offset of the central directory. The result is right only for such an
  // archive, with no data in front and no ZIP64 offset.
  std::size_t record = get(zip.size() - 22 + 16, 4);
  // A central record is 46 fixed bytes followed by name, extra field and comment, whose lengths
  // stand at 28, 30 and 32; their sum leads to the next record.
  for (int i = 0; i < index; ++i)
    record += 46 + get(record + 28, 2) + get(record + 30, 2) + get(record + 32, 2);
  // The flip keeps the name's length, so no offset moves. With index 1 and at 4 on the deck below,
  // 'a' (0x61) becomes 'c' (0x63): the directory says ppt/c.xml while the local header still says
  // ppt/a.xml.
  zip[record + 46 + at] ^= 0x02;
  return zip;
}

// Two central records for one local record: the data is shared.
std::string SharedData() {
  ziptest::ZipBuilder builder;
  const Item item{.name = "ppt/a.xml", .content = std::string(4000, 'z')};
  const ziptest::Placed placed = builder.Add(item);
  // Reuses the offset of the local record already placed, so both central records claim the same
  // bytes. The row asks for ppt/a.xml, whose name does match the local header, so the overlap is
  // what gets told.
  builder.AddCentral({.name = "ppt/b.xml", .content = item.content}, placed.offset);
  return builder.Finish();
}

struct Row {
  const char* label;
  std::string archive;
  // Serves both as the name given to Read and as the path below the extraction folder, so it is
  // written with forward slashes even where the archive stores backslashes.
  std::string asked;
  std::optional<std::string> content;  // nullopt: absent
  std::string told;                    // what Open and Read told
};

std::vector<Row> Rows() {
  const Item a{.name = "ppt/a.xml", .content = "part a"};
  // The order matters: the row with the flipped name counts on ppt/a.xml being entry 1, after the
  // content types at 0.
  const std::string deck =
      ziptest::MakeZip({{.name = "[Content_Types].xml", .content = "types"},
                        a,
                        {.name = "ppt/b.xml", .content = std::string(300000, 'b')}});
  // 1000 bytes in all, so each offset stored in the deck falls 1000 short of the real place once
  // this stands in front.
  const std::string prefix = "MZ" + std::string(998, 'p');
  // Two rules on failed entries look alike but differ. A copy with a bad CRC still keeps its own
  // name, so a good second copy is refused; but a bad file named ppt does not block ppt/a.xml. In
  // the chain row ppt fails, so ppt/a.xml is written, and that file in turn blocks
  // ppt/a.xml/b.xml.
  return {
      {"deflated", deck, "ppt/a.xml", "part a", ""},
      {"stored", ziptest::MakeZip({{.name = "ppt/a.xml", .content = "s", .method = 0}}),
       "ppt/a.xml", "s", ""},
      {"larger than the read window", deck, "ppt/b.xml", std::string(300000, 'b'), ""},
      {"missing entry", deck, "ppt/c.xml", std::nullopt, ""},
      {"stored with backslashes", ziptest::MakeZip({{.name = "ppt\\a.xml", .content = "bs"}}),
       "ppt/a.xml", "bs", ""},
      {"names differ in case", deck, "PPT/a.xml", std::nullopt, ""},
      {"the first of two entries stays",
       ziptest::MakeZip({a, {.name = "ppt//./a.xml", .content = "second"}}), "ppt/a.xml", "part a",
       "error: ppt//./a.xml: same file as an earlier entry, not extracted\n"},
      {"a refused first copy still keeps the name",
       ziptest::MakeZip({{.name = "ppt/a.xml", .content = "first", .crc = 1}, a}), "ppt/a.xml",
       std::nullopt,
       "error: ppt/a.xml: CRC mismatch\n"
       "error: ppt/a.xml: same file as an earlier entry, not extracted\n"},
      {"encrypted", ziptest::MakeZip({{.name = "ppt/a.xml", .content = "x", .flags = 1}}),
       "ppt/a.xml", std::nullopt, "error: ppt/a.xml: encrypted, not extracted\n"},
      {"symbolic link",
       ziptest::MakeZip({{.name = "ppt/a.xml",
                          .content = "/etc/passwd",
                          .method = 0,
                          .externalAttributes = 0120777u << 16}}),
       "ppt/a.xml", std::nullopt, "error: ppt/a.xml: symbolic link, not created\n"},
      {"unsupported method",
       ziptest::MakeZip({{.name = "ppt/a.xml", .content = "x", .method = 12}}), "ppt/a.xml",
       std::nullopt, "error: ppt/a.xml: unsupported compression method: method 12\n"},
      {"ZIP64 records",
       ziptest::MakeZip({{.name = "ppt/a.xml", .content = "64", .zip64 = true}}, true), "ppt/a.xml",
       "64", ""},
      {"data descriptor",
       ziptest::MakeZip({{.name = "ppt/a.xml", .content = "later", .descriptor = true}}),
       "ppt/a.xml", "later", ""},
      {"data before the archive", prefix + deck, "ppt/a.xml", "part a",
       "warning: data before the archive, offsets corrected\n"},
      {"CRC mismatch", ziptest::MakeZip({{.name = "ppt/a.xml", .content = "x", .crc = 7}}),
       "ppt/a.xml", std::nullopt, "error: ppt/a.xml: CRC mismatch\n"},
      {"declared larger than it is",
       ziptest::MakeZip({{.name = "ppt/a.xml", .content = "x", .declaredSize = 5}}), "ppt/a.xml",
       std::nullopt, "error: ppt/a.xml: size mismatch: data is smaller than its declared size\n"},
      // An inflation bomb's entry claims a little and holds much: it stops one
      // byte past the claim.
      {"inflates past its declared size",
       ziptest::MakeZip(
           {{.name = "ppt/a.xml", .content = std::string(1 << 20, '\0'), .declaredSize = 1000}}),
       "ppt/a.xml", std::nullopt,
       "error: ppt/a.xml: size mismatch: data is larger than its declared size\n"},
      // A claim no deflate stream can make reserves no memory for it.
      {"declares a terabyte",
       ziptest::MakeZip({{.name = "ppt/a.xml",
                          .content = "x",
                          .zip64 = true,
                          .declaredSize = std::uint64_t{1} << 40}}),
       "ppt/a.xml", std::nullopt,
       "error: ppt/a.xml: size mismatch: data is smaller than its declared size\n"},
      {"data shared with another entry", SharedData(), "ppt/a.xml", std::nullopt,
       "error: ppt/a.xml: data overlaps another entry, not extracted\n"},
      {"central name differs from the local one", WithCentralNameFlip(deck, 1, 4), "ppt/c.xml",
       std::nullopt, "error: ppt/c.xml: name differs from its local header, not extracted\n"},
      {"a name leaving the folder is never the file",
       ziptest::MakeZip({{.name = "../ppt/a.xml", .content = "x"}}), "ppt/a.xml", std::nullopt, ""},
      {"an absolute name is never the file",
       ziptest::MakeZip({{.name = "/ppt/a.xml", .content = "x"}}), "ppt/a.xml", std::nullopt, ""},
      {"a folder entry where the file goes",
       ziptest::MakeZip({{.name = "ppt/a.xml/", .content = "", .method = 0}, a}), "ppt/a.xml",
       std::nullopt, "error: ppt/a.xml: cannot write file: a folder of that name exists\n"},
      {"a file where a folder goes", ziptest::MakeZip({{.name = "ppt", .content = "file"}, a}),
       "ppt/a.xml", std::nullopt,
       "error: ppt/a.xml: cannot create folder: a file of that name exists\n"},
      {"a file that fails its check where a folder goes",
       ziptest::MakeZip({{.name = "ppt", .content = "file", .crc = 1}, a}), "ppt/a.xml", "part a",
       ""},
      {"a chain of files where folders go",
       ziptest::MakeZip({{.name = "ppt", .content = "bad", .crc = 1},
                         {.name = "ppt/a.xml", .content = "file"},
                         {.name = "ppt/a.xml/b.xml", .content = "below"}}),
       "ppt/a.xml/b.xml", std::nullopt,
       "error: ppt/a.xml/b.xml: cannot create folder: a file of that name exists\n"},
      {"a folder entry after the file", ziptest::MakeZip({a, {.name = "ppt/a.xml/", .method = 0}}),
       "ppt/a.xml", "part a", ""},
  };
}

TEST(ArchivePartsTest, ReadsWhatTheExtractionWritesUnderThatName) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.label);
    TempFolder scratch;
    const std::string archive = scratch.Write("deck.pptx", row.archive);
    Told told;
    const std::unique_ptr<zipreader::ArchiveParts> parts =
        zipreader::ArchiveParts::Open(archive, told);
    // The pointer is used right below, so a null one must stop here; this also ends the whole
    // test, leaving later rows unrun.
    ASSERT_NE(parts, nullptr);
    // Filled beforehand so that a Read that appends, or one that fails without clearing the
    // string, shows up in the checks below.
    std::string content = "left over";
    const bool read = parts->Read(row.asked, content);
    EXPECT_EQ(read ? std::optional(content) : std::nullopt, row.content);
    if (!read) {
      EXPECT_EQ(content, "");
    }
    EXPECT_EQ(told.text, row.told);
    // Asked again: the same, told once.
    EXPECT_EQ(parts->Read(row.asked, content), read);
    // The text still holds the messages of Open and the first Read, so an error told again would
    // appear twice and fail here.
    EXPECT_EQ(told.text, row.told);

    // The same archive held in memory reads and tells the same.
    Told toldInMemory;
    // Gets the file's path as its name, though the bytes come from the row itself.
    const std::unique_ptr<zipreader::ArchiveParts> inMemory = zipreader::ArchiveParts::OpenMemory(
        row.archive.data(), row.archive.size(), archive, toldInMemory);
    ASSERT_NE(inMemory, nullptr);
    std::string fromMemory;
    EXPECT_EQ(inMemory->Read(row.asked, fromMemory) ? std::optional(fromMemory) : std::nullopt,
              row.content);
    EXPECT_EQ(toldInMemory.text, row.told);

    Quiet quiet;
    zipreader::Extract(archive, scratch.path() + "out", {}, quiet);
    const std::string written = scratch.path() + "out/" + row.asked;
    std::error_code error;
    // Follows links, so a link made for the symbolic link row would count as the file it points to
    // and fail the comparison. A folder of that name counts as no file, and the error_code
    // overload returns false instead of throwing.
    const bool file = std::filesystem::is_regular_file(written, error);
    EXPECT_EQ(file ? std::optional(ReadWholeFile(written)) : std::nullopt, row.content)
        << "the extraction wrote otherwise";
  }
}

TEST(ArchivePartsTest, AnArchiveWithoutADirectoryIsNotOpened) {
  const std::string deck = ziptest::MakeZip({{.name = "ppt/a.xml", .content = "part a"}});
  const struct {
    const char* label;
    std::optional<std::string> bytes;  // nullopt: no file at all
    // Only the end of the message; the "error: " prefix and the archive's name are added in the
    // checks, since the scratch path changes from run to run.
    std::string told;
  } cases[] = {
      {"no file", std::nullopt, "cannot read the archive: No such file or directory"},
      {"empty", "", "not a ZIP archive, or truncated"},
      {"text", "This is not an archive.\n", "not a ZIP archive, or truncated"},
      {"cut in half", deck.substr(0, deck.size() / 2), "not a ZIP archive, or truncated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder scratch;
    // Without bytes nothing is written, so the path names a file that is not in the fresh folder.
    const std::string archive =
        c.bytes ? scratch.Write("deck.pptx", *c.bytes) : scratch.path() + "deck.pptx";
    Told told;
    EXPECT_EQ(zipreader::ArchiveParts::Open(archive, told), nullptr);
    EXPECT_EQ(told.text, "error: " + archive + ": " + c.told + "\n");
    // The case without a file has no bytes to hand over and is tried through Open alone.
    if (c.bytes) {
      Told toldInMemory;
      EXPECT_EQ(zipreader::ArchiveParts::OpenMemory(c.bytes->data(), c.bytes->size(), "mem",
                                                    toldInMemory),
                nullptr);
      EXPECT_EQ(toldInMemory.text, "error: mem: " + c.told + "\n");
    }
  }
}

// Entries never asked for are never read: their damage goes untold.
TEST(ArchivePartsTest, OnlyTheEntriesAskedForAreToldAbout) {
  TempFolder scratch;
  // Both bad entries would give an error if read, as the CRC and encrypted rows above show, so
  // silence here means that neither was examined on the way to good.xml.
  const std::string archive = scratch.Write(
      "deck.pptx", ziptest::MakeZip({{.name = "bad.xml", .content = "x", .crc = 1},
                                     {.name = "locked.xml", .content = "x", .flags = 1},
                                     {.name = "good.xml", .content = "good"}}));
  Told told;
  const auto parts = zipreader::ArchiveParts::Open(archive, told);
  ASSERT_NE(parts, nullptr);
  std::string content;
  EXPECT_TRUE(parts->Read("good.xml", content));
  EXPECT_EQ(content, "good");
  // Checked after Open and Read together, so a message from either one fails.
  EXPECT_EQ(told.text, "");
}

}  // namespace
