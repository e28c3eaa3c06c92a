/*
 * Extracts archives built in memory, sound ones and damaged ones, and compares the resulting
 * folder tree, the summary counts and the reported problems with what is expected. Most tests go
 * through the fixture's Run, which writes the bytes to a scratch folder, extracts them into
 * base/out below it and sends the callbacks to one recorder. The recorder and the target folder
 * keep their contents from one run to the next within a test, so a test that runs more than once
 * has to clear them or allow for what is already there.
 */
#include "zipreader/zip_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <random>

#include "support/temp_folder.h"
#include "support/zip_builder.h"
#include "test_support.h"

namespace {

using Tree = std::map<std::string, std::string>;
using zipreader::Problem;
using ziptest::Item;
using ziptest::ZipBuilder;

// Holds copies of the texts, since Report receives them as views that may not outlive the call.
struct Reported {
  Problem problem;
  std::string subject;
  std::string detail;
};

// Answers the extractor's questions from stopAt and allowReplace, which a test sets before
// running, and stores the rest for the test to look at afterwards.
class Recorder : public zipreader::Listener {
 public:
  bool BeforeEntry(const zipreader::Entry& entry) override {
    seen.emplace_back(entry.displayName);
    // The name is stored before the answer is worked out, so the entry stopped at is the last one
    // in seen.
    return !stopAt || seen.back() != *stopAt;
  }
  void EncryptedEntry(const zipreader::Entry& entry) override {
    encrypted.emplace_back(entry.displayName);
  }
  bool MayReplace(const zipreader::Entry&, const std::string& path) override {
    replaced.push_back(path);
    return allowReplace;
  }
  void Report(Problem problem, std::string_view subject, std::string_view detail) override {
    reports.push_back({problem, std::string(subject), std::string(detail)});
  }

  std::vector<std::string> seen, encrypted, replaced;
  std::vector<Reported> reports;
  // While this is unset, BeforeEntry lets the whole archive through.
  std::optional<std::string> stopAt;
  bool allowReplace = true;
};

// The C++ standard fixes the sequence of mt19937, so a seed gives the same bytes on any platform
// and a failure can be repeated. The cast keeps the low byte of each output.
std::string Random(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen());
  return s;
}

// Text that deflates well but still spans several read buffers.
std::string Compressible(std::size_t n) {
  std::string s;
  // Whole lines are added until the length is reached, then resize cuts the last one. The result
  // is exactly n bytes long, and a shorter text is a prefix of a longer one. The running number
  // keeps the lines from being identical.
  for (std::size_t i = 0; s.size() < n; ++i) s += "line " + std::to_string(i) + " of notes\n";
  s.resize(n);
  return s;
}

// GoogleTest makes a new fixture object for each test, so no test sees the files or reports of
// another.
class ZipReaderTest : public ::testing::Test {
 protected:
  // The archive lies beside base, not in it, so it shows up in neither Output nor Outside.
  zipreader::Summary Run(const std::string& archive, zipreader::Options options = {}) {
    scratch.Write("in.zip", archive);
    return zipreader::Extract(archivePath(), target(), options, recorder);
  }
  std::string archivePath() const { return scratch.path() + "in.zip"; }
  std::string target() const { return scratch.path() + "base/out"; }
  // A target that was not made reads as an empty tree; a test that cares about the difference has
  // to ask for the folder itself.
  Tree Output() const { return ziptest::Tree(scratch.path() + "base/out"); }
  // Everything beside the target, below its parent: shows a file escaping it.
  Tree Outside() const {
    Tree all = ziptest::Tree(scratch.path() + "base");
    // erase returns the next iterator, so the walk stays valid while it removes. The slash belongs
    // to the prefix: a sibling such as "out2/x" stays in the result, while "out/" and all below it
    // go.
    for (auto it = all.begin(); it != all.end();)
      it = it->first.rfind("out/", 0) == 0 ? all.erase(it) : std::next(it);  // "out/" too
    return all;
  }
  // Keeps the order of the reports and repeated kinds, so comparing with a list checks the number
  // of reports too.
  std::vector<Problem> Problems() const {
    std::vector<Problem> out;
    for (const Reported& r : recorder.reports) out.push_back(r.problem);
    return out;
  }

  TempFolder scratch;
  Recorder recorder;
};

// Covers stored and deflated data, sizes given in a trailing descriptor, ZIP64 fields, empty
// content, folder entries and backslashes as separators. Several parents, such as "wide/" and
// "docs/windows/", have no entry of their own, so the expected tree also shows that they are made
// on the way.
TEST_F(ZipReaderTest, ExtractsEveryStorageFormWithItsFolders) {
  const std::string big = Random(700 * 1024, 1);           // spans several buffers
  const std::string text = Compressible(3 * 1024 * 1024);  // inflates past many output buffers
  std::vector<Item> items = {
      {.name = "ppt/"},
      {.name = "ppt/slides/slide1.xml", .content = "<p>deflated</p>"},
      {.name = "ppt/slides/stored.xml", .content = "stored bytes", .method = 0},
      {.name = "ppt/media/big.bin", .content = big, .method = 0},
      {.name = "ppt/media/text.txt", .content = text},
      {.name = "described.xml", .content = text.substr(0, 5000), .descriptor = true},
      {.name = "described-stored.bin", .content = "abc", .method = 0, .descriptor = true},
      {.name = "wide/zip64.bin", .content = big, .zip64 = true},
      {.name = "wide/zip64-described.txt", .content = "z64", .descriptor = true, .zip64 = true},
      {.name = "empty.txt", .content = ""},
      {.name = "empty-folder/"},
      {.name = "docs\\windows\\style.txt", .content = "backslashes"},
  };
  for (bool zip64End : {false, true}) {
    SCOPED_TRACE(zip64End ? "ZIP64 end record" : "plain end record");
    // A new folder for each round, so that files of the first round cannot stand in for those of
    // the second.
    TempFolder fresh;
    fresh.Write("x.zip", ziptest::MakeZip(items, zip64End));
    const zipreader::Summary summary =
        zipreader::Extract(fresh.path() + "x.zip", fresh.path() + "out", {}, recorder);
    // Entries are counted, the two folder entries among them, but not parents made on the way: 12
    // items here, against 17 paths in the tree.
    EXPECT_EQ(summary.entries, items.size());
    EXPECT_EQ(summary.completed, items.size());
    EXPECT_EQ(summary.problems, 0u);
    Tree expected = {{"ppt/", ""},
                     {"ppt/slides/", ""},
                     {"ppt/slides/slide1.xml", "<p>deflated</p>"},
                     {"ppt/slides/stored.xml", "stored bytes"},
                     {"ppt/media/", ""},
                     {"ppt/media/big.bin", big},
                     {"ppt/media/text.txt", text},
                     {"described.xml", text.substr(0, 5000)},
                     {"described-stored.bin", "abc"},
                     {"wide/", ""},
                     {"wide/zip64.bin", big},
                     {"wide/zip64-described.txt", "z64"},
                     {"empty.txt", ""},
                     {"empty-folder/", ""},
                     {"docs/", ""},
                     {"docs/windows/", ""},
                     {"docs/windows/style.txt", "backslashes"}};
    EXPECT_EQ(ziptest::Tree(fresh.path() + "out"), expected);
  }
}

// Many small entries: local headers and data fall on every position
// relative to the archive reads, some across the edge of one.
TEST_F(ZipReaderTest, ExtractsThousandsOfSmallEntriesInTheirFolders) {
  std::vector<Item> items;
  Tree expected;
  for (int i = 0; i < 3000; ++i) {
    // Neighbouring entries go to different folders: a folder, its subfolder, an unrelated one.
    // Entry 4, for example, is "a/b/part4.xml", stored because 4 is even, with 50 + 4 * 3 = 62
    // bytes.
    const std::string folder = i % 3 == 0 ? "a/" : i % 3 == 1 ? "a/b/" : "c/";
    const std::string name = folder + "part" + std::to_string(i) + ".xml";
    // Incompressible and of varying size, so that the offsets drift.
    std::string content = Random(50 + static_cast<std::size_t>(i % 97) * 3, i);
    items.push_back({.name = name,
                     .content = content,
                     .method = static_cast<std::uint16_t>(i % 2 == 0 ? 0 : 8)});
    // The item above took its own copy, so the string can be moved from here.
    expected[name] = std::move(content);
  }
  for (const char* folder : {"a/", "a/b/", "c/"}) expected[folder] = "";
  const zipreader::Summary summary = Run(ziptest::MakeZip(items));
  EXPECT_EQ(summary.completed, items.size());
  EXPECT_TRUE(recorder.reports.empty());
  EXPECT_EQ(Output(), expected);
}

// Files get the permissions of any new file, whatever way they are written.
TEST_F(ZipReaderTest, FilesGetTheUmasksPermissions) {
  const mode_t old = umask(027);
  Run(ziptest::MakeZip({{.name = "d/f.txt", .content = "x"}}));
  // The umask belongs to the whole process. It is put back before the ASSERT, which could leave
  // the test early and pass the changed mask on to later tests.
  umask(old);
  struct stat st;
  ASSERT_EQ(stat((target() + "/d/f.txt").c_str(), &st), 0);
  // A new file asks for 0666, and the mask clears the bits of 027: 0666 & ~0027 = 0640. The 07777
  // drops the file type but keeps the set-ID and sticky bits, so these must be clear too.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// The expected names are the very bytes put in, so any conversion would fail the test. The second
// name is not valid UTF-8, which needs a file system that takes names as plain bytes.
TEST_F(ZipReaderTest, UsesNameBytesAsStoredWhateverTheUtf8Flag) {
  const std::string utf8 = "\xE3\x83\x8E\xE3\x83\xBC\xE3\x83\x88.txt";  // katakana
  const std::string legacy = "\x83\x6D\x81\x5B\x83\x67.txt";  // the same word in code page 932
  // 0x0800 is bit 11 of an entry's flags, which marks the name as UTF-8. Only the first entry has
  // it.
  zipreader::Summary summary =
      Run(ziptest::MakeZip({{.name = "u/" + utf8, .content = "flagged", .flags = 0x0800},
                            {.name = "l/" + legacy, .content = "unflagged"}}));
  EXPECT_EQ(summary.problems, 0u);
  Tree expected = {{"u/", ""}, {"u/" + utf8, "flagged"}, {"l/", ""}, {"l/" + legacy, "unflagged"}};
  EXPECT_EQ(Output(), expected);
}

// With folder names off, only the last part of a name counts: "a/b/one.txt" lands as "one.txt".
// The folder entry "a/" leaves nothing behind and is not reported as a problem.
TEST_F(ZipReaderTest, JunkedPathsPutEveryFileInTheTargetFolder) {
  zipreader::Options options;
  options.keepFolderNames = false;
  Run(ziptest::MakeZip({{.name = "a/"},
                        {.name = "a/b/one.txt", .content = "1"},
                        {.name = "two.txt", .content = "2"}}),
      options);
  EXPECT_TRUE(recorder.reports.empty());
  EXPECT_EQ(Output(), (Tree{{"one.txt", "1"}, {"two.txt", "2"}}));
}

TEST_F(ZipReaderTest, TestOnlyWritesNothingButStillChecks) {
  zipreader::Options options;
  options.testOnly = true;
  // The crc field replaces the recorded checksum, so "bad.txt" can be told from a good entry only
  // by reading its data and computing the sum.
  zipreader::Summary summary =
      Run(ziptest::MakeZip({{.name = "dir/good.txt", .content = "fine"},
                            {.name = "bad.txt", .content = "data", .crc = 1}}),
          options);
  EXPECT_EQ(summary.completed, 1u);
  EXPECT_EQ(Problems(), std::vector<Problem>{Problem::CrcMismatch});
  // Not even the target folder is made, whereas an extraction makes it before it looks into the
  // archive.
  EXPECT_FALSE(std::filesystem::exists(target()));
}

// Slash and backslash both count as separators, so the climbing names appear in both forms. Drive
// letters and server paths are refused as well, though a POSIX system would take them for ordinary
// names.
TEST_F(ZipReaderTest, RefusesNamesThatLeaveTheTargetFolder) {
  // "a/../../escape.txt" goes one folder down and two up, so it ends one above the target. The
  // last name is given its length, 3 + 1 + 4 = 8, because a string made from the bare literal
  // would end at the NUL and be just "nul".
  const std::vector<std::string> hostile = {
      "/tmp-escape.txt",      "\\escape.txt",          "../escape.txt",
      "a/../../escape.txt",   "a\\..\\..\\escape.txt", "..",
      "C:/escape.txt",        "c:escape.txt",          "\\\\server\\share\\escape.txt",
      "//server/share/x.txt", "\\\\?\\C:\\escape.txt", std::string("nul\0byte", 8),
  };
  std::vector<Item> items;
  for (const std::string& name : hostile) items.push_back({.name = name, .content = "evil"});
  // Comes last, to show that the refusals before it do not end the run.
  items.push_back({.name = "after/safe.txt", .content = "kept going"});
  zipreader::Summary summary = Run(ziptest::MakeZip(items));

  // Must hold before the loop, which uses the positions in hostile as indexes into the reports.
  ASSERT_EQ(recorder.reports.size(), hostile.size());
  for (std::size_t i = 0; i < hostile.size(); ++i) {
    EXPECT_EQ(recorder.reports[i].problem, Problem::UnsafeName) << hostile[i];
    // The subject is the name as stored, with its backslashes and even the NUL unchanged.
    EXPECT_EQ(recorder.reports[i].subject, hostile[i]);
  }
  EXPECT_EQ(summary.completed, 1u);
  EXPECT_EQ(Output(), (Tree{{"after/", ""}, {"after/safe.txt", "kept going"}}));
  // One step up from base/out is base, where "../escape.txt" would have landed.
  EXPECT_TRUE(Outside().empty());
}

TEST_F(ZipReaderTest, RefusesEntriesThatShareData) {
  // Two central records for one local record, and an entry whose local
  // record sits inside another entry's stored data.
  ZipBuilder builder;
  const Item shared = {.name = "shared.txt", .content = "payload", .method = 0};
  const ziptest::Placed first = builder.Add(shared);
  // Adds only a directory record, pointing at the local record that "shared.txt" already uses.
  builder.AddCentral({.name = "alias.txt", .content = "payload", .method = 0}, first.offset);
  const Item inner = {.name = "inner.txt", .content = Compressible(5000)};
  const ziptest::Placed outer =
      builder.Add({.name = "outer.bin", .content = ZipBuilder::LocalRecord(inner), .method = 0});
  // The outer entry is stored, not deflated, so its data is the inner local record byte for byte.
  // That record therefore starts exactly where the outer data does.
  builder.AddCentral(inner, outer.dataOffset);
  builder.Add({.name = "honest.txt", .content = "separate"});
  Run(builder.Finish());

  std::vector<std::string> refused;
  for (const Reported& r : recorder.reports) {
    EXPECT_EQ(r.problem, Problem::OverlappingData) << r.subject;
    refused.push_back(r.subject);
  }
  // Both sides of an overlap are refused, including the one listed first, and the reports follow
  // the order of the directory.
  EXPECT_EQ(refused,
            (std::vector<std::string>{"shared.txt", "alias.txt", "outer.bin", "inner.txt"}));
  EXPECT_EQ(Output(), (Tree{{"honest.txt", "separate"}}));
}

TEST_F(ZipReaderTest, RefusesTheNestedOverlapBomb) {
  // Each local record's stored data starts with the next local record, and
  // the last one holds the real content: every entry covers all the
  // following ones.
  const std::string kernel = Compressible(100000);
  std::vector<Item> chain;
  // Built from the inside out: tail is the finished local record of the latest item, which the
  // next item takes as its stored data. In the end k7 holds k6, which holds k5, and so on down to
  // k0.
  std::string tail = ZipBuilder::LocalRecord({.name = "k0", .content = kernel});
  chain.push_back({.name = "k0", .content = kernel});
  for (int i = 1; i < 8; ++i) {
    Item item{.name = "k" + std::to_string(i), .content = tail, .method = 0};
    tail = ZipBuilder::LocalRecord(item);
    chain.push_back(item);
  }
  ZipBuilder builder;
  // Only the outermost record, k7, is really placed; the records of the other seven already lie
  // within its data and need just directory entries. The first of them, k6, starts at the data
  // offset of k7.
  const ziptest::Placed top = builder.Add(chain.back());
  std::uint64_t offset = top.dataOffset;
  // The index is signed because the loop ends by going below zero.
  for (int i = static_cast<int>(chain.size()) - 2; i >= 0; --i) {
    builder.AddCentral(chain[i], offset);
    // The data of a local record follows its 30 fixed bytes and its name, as these items have no
    // extra field. For "k6" that is 30 + 2 = 32 bytes on, which is where the record of k5 starts.
    offset += 30 + chain[i].name.size();
  }
  zipreader::Summary summary = Run(builder.Finish());
  EXPECT_EQ(summary.completed, 0u);
  EXPECT_EQ(Problems(), std::vector<Problem>(chain.size(), Problem::OverlappingData));
  EXPECT_TRUE(Output().empty());
}

TEST_F(ZipReaderTest, NeverInflatesPastTheDeclaredSize) {
  const std::string content = Compressible(2 * 1024 * 1024);
  // declaredSize changes the recorded size and leaves the data whole: 2 MiB against 1000, 5 bytes
  // against 6, and 6 stored bytes against 3. Too much and too little are both size mismatches, and
  // neither leaves a file.
  Run(ziptest::MakeZip(
      {{.name = "claims-less.txt", .content = content, .declaredSize = 1000},
       {.name = "claims-more.txt", .content = "short", .declaredSize = 6},
       {.name = "stored-mismatch.bin", .content = "abcdef", .method = 0, .declaredSize = 3}}));
  EXPECT_EQ(Problems(), std::vector<Problem>(3, Problem::SizeMismatch));
  EXPECT_TRUE(Output().empty());
}

TEST_F(ZipReaderTest, SkipsLinksEncryptedEntriesAndUnknownMethods) {
  // The upper half of the external attributes holds the Unix mode, and 0120777 is a symbolic link
  // (0120000) with permissions 0777. Bit 0 of the flags marks encryption; 0x0041 adds bit 6, for
  // strong encryption. Method 12 is bzip2.
  Run(ziptest::MakeZip({
      {.name = "link", .content = "/etc/passwd", .method = 0, .externalAttributes = 0120777u << 16},
      {.name = "secret.txt", .content = "hidden", .flags = 0x0001},
      {.name = "strong.txt", .content = "hidden", .flags = 0x0041},
      {.name = "bzip2.bin", .content = "xx", .method = 12, .data = "not really bzip2"},
      {.name = "plain.txt", .content = "visible"},
  }));
  EXPECT_EQ(Problems(), (std::vector<Problem>{Problem::SymbolicLink, Problem::Encrypted,
                                              Problem::Encrypted, Problem::UnsupportedMethod}));
  // An encrypted entry reaches the listener twice: through this callback and as a reported
  // problem.
  EXPECT_EQ(recorder.encrypted, (std::vector<std::string>{"secret.txt", "strong.txt"}));
  struct stat st;
  // lstat looks at the link itself, where stat would follow it and fail for a dangling one as
  // well. Its failure means that nothing at all has that name.
  EXPECT_NE(lstat((scratch.path() + "base/out/link").c_str(), &st), 0);
  EXPECT_EQ(Output(), (Tree{{"plain.txt", "visible"}}));
}

TEST_F(ZipReaderTest, DamagedDataLeavesNoFileUnderTheEntryName) {
  std::string garbage = Random(4000, 7);
  // 0x06 is binary 110. Deflate reads from the lowest bit up, so the last-block flag is 0 and the
  // block type is 11. Setting it keeps the outcome independent of the random bytes.
  garbage[0] = static_cast<char>(0x06);  // a reserved deflate block type: always invalid
  const std::string text = Compressible(600 * 1024);
  const std::string deflated = ziptest::Deflate(text);
  // A recorded checksum of 0 is compared like any other and not taken as missing. "cut.txt" holds
  // the first half of a valid stream, so inflating starts well and fails only when the input runs
  // out, with part of the content already produced.
  Run(ziptest::MakeZip({
      {.name = "crc.txt", .content = text, .crc = 0x12345678},
      {.name = "stored-crc.bin", .content = "abc", .method = 0, .crc = 0},
      {.name = "garbage.bin", .content = "x", .data = garbage},
      {.name = "cut.txt", .content = text, .data = deflated.substr(0, deflated.size() / 2)},
      {.name = "good.txt", .content = "ok"},
  }));
  EXPECT_EQ(Problems(),
            (std::vector<Problem>{Problem::CrcMismatch, Problem::CrcMismatch,
                                  Problem::BadCompressedData, Problem::BadCompressedData}));
  EXPECT_EQ(Output(), (Tree{{"good.txt", "ok"}}));  // no temporary files either
}

TEST_F(ZipReaderTest, WholeArchiveProblemsAreOneReport) {
  struct Case {
    const char* label;
    std::optional<std::string> bytes;  // none: no file at all
    Problem problem;
  };
  const std::string good = ziptest::MakeZip({{.name = "a.txt", .content = "a"}});
  std::string wildOffset = good;
  // The end record closes with a four-byte directory offset and a two-byte comment length. The
  // third byte from the end is thus the highest of the little-endian offset, and 0x7F there moves
  // the directory to almost 2 GiB.
  wildOffset[wildOffset.size() - 3] = '\x7F';  // directory offset far past the end
  // Without a complete end record the file is no ZIP at all. With one that points to an impossible
  // directory it is a ZIP, but a damaged one.
  const Case cases[] = {
      {"missing", std::nullopt, Problem::ArchiveUnreadable},
      {"empty", std::string(), Problem::NotZip},
      {"text", std::string("just some notes, not an archive\n"), Problem::NotZip},
      {"end record cut off", good.substr(0, good.size() - 3), Problem::NotZip},
      {"directory out of range", wildOffset, Problem::ArchiveDamaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The recorder lives through all the cases, so earlier reports have to go for the count of one
    // to hold.
    recorder.reports.clear();
    // Does nothing when there is no file, as in the first case.
    std::filesystem::remove(archivePath());
    if (c.bytes) scratch.Write("in.zip", *c.bytes);
    // Called directly, as Run would write an archive, and the first case must have none.
    zipreader::Summary summary = zipreader::Extract(archivePath(), target(), {}, recorder);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].problem, c.problem);
    EXPECT_EQ(recorder.reports[0].subject, archivePath());
    EXPECT_EQ(summary.completed, 0u);
    EXPECT_TRUE(std::filesystem::is_directory(target()));  // made before looking inside
  }
}

TEST_F(ZipReaderTest, EveryTruncationAndByteFlipEndsCleanly) {
  // Kept small, because the archive is extracted twice for each of its bytes. The items still
  // cover a folder, deflated and stored data, and a descriptor.
  const std::vector<Item> items = {{.name = "d/"},
                                   {.name = "d/a.txt", .content = Compressible(400)},
                                   {.name = "b.bin", .content = "stored!", .method = 0},
                                   {.name = "c.txt", .content = "described", .descriptor = true}};
  const Tree expected = {
      {"d/", ""}, {"d/a.txt", Compressible(400)}, {"b.bin", "stored!"}, {"c.txt", "described"}};
  const std::string archive = ziptest::MakeZip(items);
  // Any file that appears under a name of the archive must be complete.
  auto check = [&](const std::string& label) {
    for (const auto& [name, content] : Output()) {
      // A file may be absent, or have a name the archive never had, since a flip can fall inside a
      // name. Only a file under a known name is compared, and its content must then be exact.
      auto it = expected.find(name);
      if (it != expected.end()) {
        EXPECT_EQ(content, it->second) << label << " " << name;
      }
      // A name with ".part" in it is taken for a temporary file left behind.
      EXPECT_EQ(name.find(".part"), std::string::npos) << label << " left " << name;
    }
    // Otherwise a file from an earlier run could still be there and be taken for output of the
    // next one.
    std::filesystem::remove_all(target());
  };
  // Stops one short of the full size, so each archive tried here lacks at least its last byte.
  for (std::size_t cut = 0; cut < archive.size(); ++cut) {
    Run(archive.substr(0, cut));
    check("cut at " + std::to_string(cut));
  }
  for (std::size_t at = 0; at < archive.size(); ++at) {
    std::string flipped = archive;
    // XOR with a value other than zero changes the byte whatever it was; 0x5A turns over bits 1,
    // 3, 4 and 6.
    flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
    Run(flipped);
    check("flip at " + std::to_string(at));
  }
}

TEST_F(ZipReaderTest, OverwritesExistingFilesUnlessTheListenerKeepsThem) {
  const std::string archive = ziptest::MakeZip({{.name = "f.txt", .content = "new"}});
  std::filesystem::create_directories(target());
  scratch.Write("base/out/f.txt", "old");

  recorder.allowReplace = false;
  zipreader::Summary summary = Run(archive);
  // An entry the listener declines has its own count, kept.
  EXPECT_EQ(summary.kept, 1u);
  EXPECT_EQ(ReadWholeFile(scratch.path() + "base/out/f.txt"), "old");
  // The listener is given the full path of the existing file, not the name in the archive.
  EXPECT_EQ(recorder.replaced, std::vector<std::string>{scratch.path() + "base/out/f.txt"});

  recorder.allowReplace = true;
  Run(archive);
  EXPECT_EQ(ReadWholeFile(scratch.path() + "base/out/f.txt"), "new");
  // Covers both runs: a file that was kept is not reported as a problem either.
  EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(ZipReaderTest, ReportsWhatCannotBeWrittenAndGoesOn) {
  // A file where a folder must go, and a folder where a file must go.
  std::filesystem::create_directories(scratch.path() + "base/out/taken.txt");
  scratch.Write("base/out/plain", "a file");
  Run(ziptest::MakeZip({{.name = "taken.txt", .content = "x"},
                        {.name = "plain/inner.txt", .content = "y"},
                        {.name = "fine.txt", .content = "z"}}));
  // "taken.txt" fails as a file, whereas "plain/inner.txt" fails earlier, as its folder cannot be
  // made.
  EXPECT_EQ(Problems(), (std::vector<Problem>{Problem::WriteFailed, Problem::FolderFailed}));
  // Both obstacles are left as they were, and the entry after them is still extracted.
  EXPECT_EQ(Output(), (Tree{{"taken.txt/", ""}, {"plain", "a file"}, {"fine.txt", "z"}}));
}

// In a folder this run made, only what this run made can be in the way.
TEST_F(ZipReaderTest, AFolderOfTheArchiveKeepsAFileOfItsNameOut) {
  // The names in conflict differ only in the final slash. "x/" and "d/e/" come first and win;
  // "d/f" shows that the folder around a refused file can still be used.
  Run(ziptest::MakeZip({{.name = "x/"},
                        {.name = "x", .content = "file"},
                        {.name = "d/e/", .content = ""},
                        {.name = "d/e", .content = "file"},
                        {.name = "d/f", .content = "fine"}}));
  // An ASSERT, since the next line reads the first report.
  ASSERT_EQ(Problems(), (std::vector<Problem>{Problem::WriteFailed, Problem::WriteFailed}));
  EXPECT_EQ(recorder.reports[0].detail, "a folder of that name exists");
  EXPECT_EQ(Output(), (Tree{{"x/", ""}, {"d/", ""}, {"d/e/", ""}, {"d/f", "fine"}}));
}

// In an archive of many entries files are written while the next entries
// are read; what goes wrong is still reported entry by entry, in the
// archive's order, and counted once.
TEST_F(ZipReaderTest, ReportsComeInTheOrderOfTheEntries) {
  const std::string tooLong(300, 'n');  // longer than any file name may be
  // Write failures and checksum failures alternate, and the large "big.bin" stands between small
  // entries, so reports sent in the order of discovery could come out differently from the
  // archive's order.
  std::vector<Item> items = {
      {.name = tooLong + "1", .content = "first"},
      {.name = "bad.txt", .content = "damaged", .crc = 1},
      {.name = tooLong + "2", .content = "second"},
      {.name = "big.bin", .content = Random(1536 * 1024, 3), .method = 0, .crc = 2},
      {.name = "ok.txt", .content = "fine"},
  };
  Tree expected = {{"ok.txt", "fine"}, {"pad/", ""}};
  // Makes the archive one of many entries and puts a long stretch of good files before the last
  // failure. "pad/" has no entry of its own and so adds nothing to the counts.
  for (int i = 0; i < 300; ++i) {
    const std::string name = "pad/" + std::to_string(i) + ".txt";
    items.push_back({.name = name, .content = name});
    expected[name] = name;
  }
  items.push_back({.name = tooLong + "3", .content = "last"});
  const zipreader::Summary summary = Run(ziptest::MakeZip(items));
  std::vector<std::string> subjects;
  for (const Reported& r : recorder.reports) subjects.push_back(r.subject);
  EXPECT_EQ(subjects, (std::vector<std::string>{tooLong + "1", "bad.txt", tooLong + "2", "big.bin",
                                                tooLong + "3"}));
  EXPECT_EQ(Problems(),
            (std::vector<Problem>{Problem::WriteFailed, Problem::CrcMismatch, Problem::WriteFailed,
                                  Problem::CrcMismatch, Problem::WriteFailed}));
  // The two counts add up to the 306 entries: 5 with problems, and 301 completed, which are
  // "ok.txt" and the 300 in "pad/".
  EXPECT_EQ(summary.problems, 5u);
  EXPECT_EQ(summary.completed, 301u);
  EXPECT_EQ(Output(), expected);
}

TEST_F(ZipReaderTest, ListenerCanStopBeforeAnEntry) {
  recorder.stopAt = "second.txt";
  zipreader::Summary summary = Run(ziptest::MakeZip({{.name = "first.txt", .content = "1"},
                                                     {.name = "second.txt", .content = "2"},
                                                     {.name = "third.txt", .content = "3"}}));
  EXPECT_TRUE(summary.stopped);
  // The listener is asked about the second entry and declines, so the third is never offered.
  EXPECT_EQ(recorder.seen, (std::vector<std::string>{"first.txt", "second.txt"}));
  // What was extracted before the stop stays.
  EXPECT_EQ(Output(), (Tree{{"first.txt", "1"}}));
}

}  // namespace
