// Archives that depart from the format the way real-world and crafted decks
// do: what lands on disk and what the report says, one archive per row.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/zip_builder.h"
#include "test_support.h"
#include "zipreader/report_text.h"
#include "zipreader/zip_reader.h"

namespace {

using Tree = std::map<std::string, std::string>;
using ziptest::Item;

// ---- edits to a finished archive (no comment, so the end record is last) --

std::uint32_t Get32(const std::string& zip, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(zip[at + i]);
  return value;
}
std::uint16_t Get16(const std::string& zip, std::size_t at) {
  return static_cast<std::uint16_t>(Get32(zip, at) & 0xFFFF);
}
void Put16(std::string& zip, std::size_t at, std::uint16_t value) {
  zip[at] = static_cast<char>(value & 0xFF);
  zip[at + 1] = static_cast<char>(value >> 8);
}
std::size_t EndRecord(const std::string& zip) { return zip.size() - 22; }

// Where the central record of entry `index` starts.
std::size_t CentralRecord(const std::string& zip, int index) {
  std::size_t at = Get32(zip, EndRecord(zip) + 16);
  for (int i = 0; i < index; ++i)
    at += 46 + Get16(zip, at + 28) + Get16(zip, at + 30) + Get16(zip, at + 32);
  return at;
}

std::string WithEntryCount(std::string zip, std::uint16_t count) {
  Put16(zip, EndRecord(zip) + 8, count);
  Put16(zip, EndRecord(zip) + 10, count);
  return zip;
}
std::string WithCommentLength(std::string zip, std::uint16_t length) {
  Put16(zip, EndRecord(zip) + 20, length);
  return zip;
}
std::string WithCentralDisk(std::string zip, int index, std::uint16_t disk) {
  Put16(zip, CentralRecord(zip, index) + 34, disk);
  return zip;
}
// Flips bits of one byte of an entry's name in its central record only.
std::string WithCentralNameFlip(std::string zip, int index, std::size_t at, char bits) {
  zip[CentralRecord(zip, index) + 46 + at] ^= bits;
  return zip;
}
// A self-extractor's layout: a program before the archive, offsets unchanged.
std::string AfterProgram(const std::string& zip) { return "MZ" + std::string(998, 'p') + zip; }
std::string WithGapBeforeEndRecord(std::string zip, const std::string& gap) {
  return zip.insert(EndRecord(zip), gap);
}

// ---- a three-slide deck in seven entries ---------------------------------

std::vector<Item> Deck() {
  std::vector<Item> items = {{.name = "[Content_Types].xml", .content = "types"}};
  for (const char* part : {"slides/slide", "notesSlides/notesSlide"})
    for (int i = 1; i <= 3; ++i)
      items.push_back({.name = std::string("ppt/") + part + std::to_string(i) + ".xml",
                       .content = std::string(part) + " " + std::to_string(i)});
  return items;
}

Tree DeckTree() {
  Tree tree = {{"ppt/", ""}, {"ppt/slides/", ""}, {"ppt/notesSlides/", ""}};
  for (const Item& item : Deck()) tree[item.name] = item.content;
  return tree;
}

Tree Without(Tree tree, const std::string& name) {
  tree.erase(name);
  return tree;
}

std::vector<Item> Plus(std::vector<Item> items, const std::vector<Item>& more) {
  items.insert(items.end(), more.begin(), more.end());
  return items;
}

// 65,540 empty files with the end record's 16-bit count wrapped to 4, as
// writers that leave out the ZIP64 records make it.
std::string ManyFiles() {
  std::vector<Item> items;
  for (int i = 0; i < 65540; ++i) items.push_back({.name = std::to_string(i), .method = 0});
  return ziptest::MakeZip(items);
}

enum class Mode { Extract, TestOnly, DropFolderNames };

struct Row {
  const char* label;
  std::string archive;
  Tree onDisk;
  std::string report;
  Mode mode = Mode::Extract;
};

std::vector<Row> Rows() {
  const std::string deck = ziptest::MakeZip(Deck());
  const std::string notes1 = "ppt/notesSlides/notesSlide1.xml";
  const std::string fakeEnd = std::string("PK\5\6", 4) + std::string(18, '\0');
  return {
      {"end record counts 5 of 7 entries", WithEntryCount(deck, 5), DeckTree(),
       "warning: entry count differs from the central directory: 5 in the end record, 7 read\n"
       "extracted 7 of 7 entries\n"},
      {"end record counts 9 of 7 entries", WithEntryCount(deck, 9), DeckTree(),
       "warning: entry count differs from the central directory: 9 in the end record, 7 read\n"
       "extracted 7 of 7 entries\n"},
      // Tested, not written: 65,540 files take long to make.
      {"65,540 entries without ZIP64 records",
       ManyFiles(),
       {},
       "warning: entry count differs from the central directory: 4 in the end record, 65540 "
       "read\ntested 65540 of 65540 entries\n",
       Mode::TestOnly},
      {"one bit flipped in a central name: .xml reads .xol",
       WithCentralNameFlip(deck, 5, 29, 'm' ^ 'o'),
       Without(DeckTree(), "ppt/notesSlides/notesSlide2.xml"),
       "error: ppt/notesSlides/notesSlide2.xol: name differs from its local header, not "
       "extracted\nextracted 6 of 7 entries\n"},
      {"a second notes part of the same name",
       ziptest::MakeZip(Plus(Deck(), {{.name = notes1, .content = "crafted notes"}})), DeckTree(),
       "error: ppt/notesSlides/notesSlide1.xml: same file as an earlier entry, not extracted\n"
       "extracted 7 of 8 entries\n"},
      {"the same file spelt otherwise",
       ziptest::MakeZip(Plus(
           Deck(), {{.name = "./ppt\\notesSlides//notesSlide1.xml", .content = "crafted notes"}})),
       DeckTree(),
       "error: ./ppt\\notesSlides//notesSlide1.xml: same file as an earlier entry, not "
       "extracted\nextracted 7 of 8 entries\n"},
      {"a refused first copy still keeps the name",
       ziptest::MakeZip({{.name = "a.xml", .content = "first", .crc = 1},
                         {.name = "a.xml", .content = "second"}}),
       {},
       "error: a.xml: CRC mismatch\n"
       "error: a.xml: same file as an earlier entry, not extracted\n"
       "extracted 0 of 2 entries\n"},
      {"names differing in case are two files on a case-sensitive file system",
       ziptest::MakeZip(
           {{.name = "a.xml", .content = "lower"}, {.name = "A.xml", .content = "upper"}}),
       {{"a.xml", "lower"}, {"A.xml", "upper"}},
       "extracted 2 of 2 entries\n"},
      {"folder names dropped: one file name in two folders",
       ziptest::MakeZip({{.name = "a/x.txt", .content = "a"}, {.name = "b/x.txt", .content = "b"}}),
       {{"x.txt", "a"}},
       "error: b/x.txt: same file as an earlier entry, not extracted\nextracted 1 of 2 entries\n",
       Mode::DropFolderNames},
      {"end record comment length past the end of the file", WithCommentLength(deck, 50),
       DeckTree(),
       "warning: archive comment runs past the end of the file\nextracted 7 of 7 entries\n"},
      // Found by the differential fuzzer: the record in the data was taken
      // for the end record, as its comment does not run past the end.
      {"comment length past the end, an end record's signature in an entry",
       WithCommentLength(
           ziptest::MakeZip({{.name = "fake-end.bin", .content = fakeEnd, .method = 0}}), 50),
       {{"fake-end.bin", fakeEnd}},
       "warning: archive comment runs past the end of the file\nextracted 1 of 1 entries\n"},
      {"data between the central directory and its end record",
       WithGapBeforeEndRecord(deck, "JUNK"), DeckTree(),
       "warning: data between the central directory and its end record: 4 bytes\n"
       "extracted 7 of 7 entries\n"},
      {"data before the archive", AfterProgram(deck), DeckTree(),
       "warning: data before the archive, offsets corrected: 1000 bytes\n"
       "extracted 7 of 7 entries\n"},
      {"data before a ZIP64 archive", AfterProgram(ziptest::MakeZip(Deck(), true)), DeckTree(),
       "warning: data before the archive, offsets corrected: 1000 bytes\n"
       "extracted 7 of 7 entries\n"},
      {"disk number in one central record of a single-disk archive", WithCentralDisk(deck, 2, 1),
       DeckTree(), "extracted 7 of 7 entries\n"},
  };
}

TEST(CraftedArchivesTest, WhatLandsOnDiskAndWhatTheReportSays) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.label);
    TempFolder scratch;
    const std::string archive = scratch.Write("deck.pptx", row.archive);
    zipreader::Options options;
    options.keepFolderNames = row.mode != Mode::DropFolderNames;
    options.testOnly = row.mode == Mode::TestOnly;
    zipreader::ReportText report;
    const zipreader::Summary summary =
        zipreader::Extract(archive, scratch.path() + "out", options, report);
    EXPECT_EQ(report.Finish(summary, options.testOnly), row.report);
    EXPECT_EQ(ziptest::Tree(scratch.path() + "out"), row.onDisk);
  }
}

}  // namespace
