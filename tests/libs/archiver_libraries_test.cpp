// The two stand-in libraries as the program meets them: loaded by file name,
// entry points looked up by name, called through the shared binary interface.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "abi/archiver_abi.h"
#include "support/temp_folder.h"
#include "support/zip_builder.h"
#include "test_support.h"

namespace {

using Tree = std::map<std::string, std::string>;
using ziptest::Item;

class Library {
 public:
  explicit Library(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
  ~Library() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  bool loaded() const { return handle_ != nullptr; }
  void* Find(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

 private:
  void* handle_;
};

// An archive with one problem of each kind between good entries.
std::string MixedArchive() {
  return ziptest::MakeZip({
      {.name = "ppt/slides/slide1.xml", .content = "<slide/>"},
      {.name = "../escape.txt", .content = "evil"},
      {.name = "ppt/bad-crc.xml", .content = "data", .crc = 7},
      {.name = "ppt/secret.xml", .content = "hidden", .flags = 0x0001},
      {.name = "ppt/link", .content = "/etc", .method = 0, .externalAttributes = 0120777u << 16},
      {.name = "ppt/notesSlides/notesSlide1.xml", .content = "<notes/>"},
  });
}
const Tree kMixedGood = {{"ppt/", ""},
                         {"ppt/slides/", ""},
                         {"ppt/slides/slide1.xml", "<slide/>"},
                         {"ppt/notesSlides/", ""},
                         {"ppt/notesSlides/notesSlide1.xml", "<notes/>"}};
const char* const kMixedBad[] = {"../escape.txt", "ppt/bad-crc.xml", "ppt/secret.xml",
                                 "ppt/link"};

// ---- 7-zip32.dll ---------------------------------------------------------

class SevenZipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(library.loaded()) << dlerror();
    run = reinterpret_cast<SevenZipFunc>(library.Find("SevenZip"));
    ASSERT_NE(run, nullptr);
  }
  std::string Command(const std::string& archive, const std::string& folder) const {
    return "x \"" + archive + "\" -o\"" + folder + "\"";
  }
  // Runs with a 1024-byte buffer, passing 1023 like the program does.
  std::pair<int, std::string> Run(const std::string& command) {
    std::vector<char> output(1024, '\0');
    int rc = run(nullptr, command.c_str(), output.data(), 1023);
    return {rc, std::string(output.data())};
  }

  Library library{SEVENZIP32_PATH};
  SevenZipFunc run = nullptr;
  TempFolder scratch;
};

TEST_F(SevenZipTest, ExtractsIntoANewFolderWithSpacesInBothPaths) {
  const std::string archive = scratch.Write(
      "my decks/a b.pptx", ziptest::MakeZip({{.name = "ppt/slides/slide1.xml", .content = "s"},
                                             {.name = "[Content_Types].xml", .content = "t"}}));
  const std::string folder = scratch.path() + "program files/temp x/deep";
  auto [rc, report] = Run(Command(archive, folder));
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(report, "extracted 2 of 2 entries\n");
  EXPECT_EQ(ziptest::Tree(folder), (Tree{{"ppt/", ""},
                                         {"ppt/slides/", ""},
                                         {"ppt/slides/slide1.xml", "s"},
                                         {"[Content_Types].xml", "t"}}));
}

TEST_F(SevenZipTest, ReportsEveryBadEntryByNameAndExtractsTheRest) {
  const std::string archive = scratch.Write("mixed.zip", MixedArchive());
  const std::string folder = scratch.path() + "out";
  auto [rc, report] = Run(Command(archive, folder));
  EXPECT_NE(rc, 0);
  EXPECT_EQ(report,
            "error: ../escape.txt: unsafe name: path leads out of the target folder, not written\n"
            "error: ppt/bad-crc.xml: CRC mismatch\n"
            "error: ppt/secret.xml: encrypted, not extracted\n"
            "error: ppt/link: symbolic link, not created\n"
            "extracted 2 of 6 entries\n");
  EXPECT_EQ(ziptest::Tree(folder), kMixedGood);
  EXPECT_FALSE(std::filesystem::exists(scratch.path() + "escape.txt"));
}

TEST_F(SevenZipTest, NamesWithControlBytesStayOnOneReportLine) {
  const std::string archive = scratch.Write(
      "odd.zip", ziptest::MakeZip({{.name = std::string("two\nlines\0.txt", 14), .content = "x"}}));
  auto [rc, report] = Run(Command(archive, scratch.path() + "out"));
  EXPECT_EQ(report,
            "error: two?lines?.txt: unsafe name: name holds a character not allowed in file "
            "names, not written\n"
            "extracted 0 of 1 entries\n");
}

TEST_F(SevenZipTest, ArchiveThatCannotBeReadIsOneErrorAndTheFolderStillExists) {
  const std::string folder = scratch.path() + "out";
  auto [rc, report] = Run(Command(scratch.path() + "missing.pptx", folder));
  EXPECT_NE(rc, 0);
  EXPECT_EQ(
      report.rfind("error: " + (scratch.path() + "missing.pptx") + ": cannot read the archive", 0),
      0u)
      << report;
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  scratch.Write("notes.txt", "plain text");
  std::tie(rc, report) = Run(Command(scratch.path() + "notes.txt", folder));
  EXPECT_EQ(report, "error: " + (scratch.path() + "notes.txt") +
                        ": not a ZIP archive, or truncated\nextracted 0 of 0 entries\n");
}

TEST_F(SevenZipTest, AcceptsOnlyTheExactCommandForm) {
  const std::string archive =
      scratch.Write("a.zip", ziptest::MakeZip({{.name = "f.txt", .content = "f"}}));
  const std::string folder = scratch.path() + "out";
  const std::string malformed[] = {
      "",
      "x",
      "e \"" + archive + "\" -o\"" + folder + "\"",
      "X \"" + archive + "\" -o\"" + folder + "\"",
      "x " + archive + " -o" + folder,
      "x  \"" + archive + "\" -o\"" + folder + "\"",
      "x \"" + archive + "\"",
      "x \"" + archive + "\" -o\"" + folder,
      "x \"" + archive + "\" -o\"" + folder + "\" -y",
      "x \"" + archive + "\" -y -o\"" + folder + "\"",
      "x \"\" -o\"" + folder + "\"",
      "x \"" + archive + "\" -o\"\"",
  };
  for (const std::string& command : malformed) {
    auto [rc, report] = Run(command);
    EXPECT_NE(rc, 0) << command;
    EXPECT_EQ(report, "error: unrecognised command: " + command + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder)) << command;
  }
  auto [rc, report] = Run(Command(archive, folder));
  EXPECT_EQ(rc, 0) << report;
  EXPECT_EQ(ReadWholeFile(folder + "/f.txt"), "f");
}

TEST_F(SevenZipTest, TakesTheFolderAfterTheLastOutputSwitch) {
  // Quotes are legal in POSIX paths: in the deck's name and in the program's
  // folder, even an output switch in the deck's name.
  const std::string archive =
      scratch.Write("say \"hi\" -o\"x.pptx", ziptest::MakeZip({{.name = "a.txt", .content = "a"}}));
  const std::string folder = scratch.path() + "the \"program\"/temp";
  auto [rc, report] = Run(Command(archive, folder));
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(report, "extracted 1 of 1 entries\n");
  EXPECT_EQ(ziptest::Tree(folder), (Tree{{"a.txt", "a"}}));
}

TEST_F(SevenZipTest, AWarningAloneIsNoProblem) {
  const std::string archive =
      scratch.Write("sfx.pptx", "MZ\x90" + ziptest::MakeZip({{.name = "a.txt", .content = "a"}}));
  auto [rc, report] = Run(Command(archive, scratch.path() + "out"));
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(report,
            "warning: data before the archive, offsets corrected: 3 bytes\n"
            "extracted 1 of 1 entries\n");
}

TEST_F(SevenZipTest, CutsTheReportToTheBufferSize) {
  const std::string archive = scratch.Write("mixed.zip", MixedArchive());
  const std::string command = Command(archive, scratch.path() + "out");
  auto [rc, full] = Run(command);
  ASSERT_GT(full.size(), 40u);

  for (std::uint32_t size : {1u, 2u, 40u, static_cast<std::uint32_t>(full.size()),
                             static_cast<std::uint32_t>(full.size() + 1)}) {
    std::vector<char> output(full.size() + 16, '#');
    run(nullptr, command.c_str(), output.data(), size);
    const std::size_t kept = std::min<std::size_t>(full.size(), size - 1);
    EXPECT_EQ(std::string(output.data(), kept), full.substr(0, kept)) << size;
    EXPECT_EQ(output[kept], '\0') << size;
    EXPECT_EQ(output[size], '#') << "wrote past the buffer of " << size;
  }
  // No buffer at all is tolerated.
  EXPECT_NE(run(nullptr, command.c_str(), nullptr, 0), 0);
}

// ---- UNZIP32.DLL ---------------------------------------------------------

// What the callbacks saw; callbacks carry no context, hence one global.
struct Seen {
  std::string printed;
  std::vector<std::pair<std::string, std::uint32_t>> service;
  std::vector<std::string> password;
  std::vector<std::string> replace;
  std::string stopAt;
  int replaceAnswer = 1;
};
Seen seen;

int ARCHIVER_CALL Print(const char* text, std::uint32_t size) {
  EXPECT_EQ(std::strlen(text), size);
  seen.printed.append(text, size);
  return static_cast<int>(size);
}
int ARCHIVER_CALL Replace(char* fileName) {
  seen.replace.emplace_back(fileName);
  return seen.replaceAnswer;
}
int ARCHIVER_CALL Password(char* buffer, int size, const char*, const char* entryName) {
  EXPECT_GT(size, 0);
  EXPECT_EQ(buffer[0], '\0');
  seen.password.emplace_back(entryName);
  return 1;
}
void ARCHIVER_CALL Message(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                           std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, char,
                           const char*, const char*, std::uint32_t, char) {
  ADD_FAILURE() << "message callback is not used";
}
int ARCHIVER_CALL Service(const char* entryName, std::uint32_t size) {
  seen.service.emplace_back(entryName, size);
  return seen.stopAt == entryName ? 1 : 0;
}

class UnzipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(library.loaded()) << dlerror();
    unzip = reinterpret_cast<WizSingleEntryUnzipFunc>(library.Find("Wiz_SingleEntryUnzip"));
    ASSERT_NE(unzip, nullptr);
    seen = Seen{};
    callbacks = UnzipCallbacks{Print, nullptr, Replace, Password, Message, Service, {}};
  }
  // The record the program fills: words 10 and 15 set, test mode off.
  UnzipOptions Options(const std::string& archive, const std::string& folder) {
    archivePath = archive;
    folderPath = folder;
    UnzipOptions options{};
    options.keepFolderNames = 1;
    options.restoreAccessData = 1;
    options.archivePath = archivePath.c_str();
    options.targetFolder = folderPath.c_str();
    return options;
  }

  Library library{UNZIP32_PATH};
  WizSingleEntryUnzipFunc unzip = nullptr;
  UnzipCallbacks callbacks{};
  TempFolder scratch;
  std::string archivePath, folderPath;
};

TEST_F(UnzipTest, ExportsAllNineEntryPoints) {
  for (const char* name : {"Wiz_NoPrinting", "Wiz_Validate", "Wiz_Init", "Wiz_SetOpts",
                           "Wiz_Unzip", "Wiz_SingleEntryUnzip", "Wiz_UnzipToMemory", "Wiz_Grep",
                           "UzpVersion"})
    EXPECT_NE(library.Find(name), nullptr) << name;
}

TEST_F(UnzipTest, ExtractsWithFoldersAndReportsThroughTheCallbacks) {
  scratch.Write("deck.pptx", MixedArchive());
  UnzipOptions options = Options(scratch.path() + "deck.pptx", scratch.path() + "out");
  EXPECT_NE(unzip(0, nullptr, 0, nullptr, &options, &callbacks), 0);

  EXPECT_EQ(ziptest::Tree(scratch.path() + "out"), kMixedGood);
  for (const char* bad : kMixedBad)
    EXPECT_NE(seen.printed.find(std::string("error: ") + bad + ": "), std::string::npos) << bad;
  EXPECT_EQ(seen.printed.substr(seen.printed.rfind("extracted")), "extracted 2 of 6 entries\n");
  EXPECT_EQ(seen.password, std::vector<std::string>{"ppt/secret.xml"});
  ASSERT_EQ(seen.service.size(), 6u);
  EXPECT_EQ(seen.service[0], (std::pair<std::string, std::uint32_t>{"ppt/slides/slide1.xml", 8}));
  EXPECT_TRUE(seen.replace.empty());
}

TEST_F(UnzipTest, CleanRunPrintsNoError) {
  scratch.Write("deck.pptx", ziptest::MakeZip({{.name = "a/b.xml", .content = "b"}}));
  UnzipOptions options = Options(scratch.path() + "deck.pptx", scratch.path() + "out");
  EXPECT_EQ(unzip(0, nullptr, 0, nullptr, &options, &callbacks), 0);
  EXPECT_EQ(seen.printed, "extracted 1 of 1 entries\n");
  EXPECT_EQ(ReadWholeFile(scratch.path() + "out/a/b.xml"), "b");
}

TEST_F(UnzipTest, AWarningAloneIsNoProblem) {
  scratch.Write("deck.pptx", "MZ\x90" + ziptest::MakeZip({{.name = "a.xml", .content = "a"}}));
  UnzipOptions options = Options(scratch.path() + "deck.pptx", scratch.path() + "out");
  EXPECT_EQ(unzip(0, nullptr, 0, nullptr, &options, &callbacks), 0);
  EXPECT_EQ(seen.printed,
            "warning: data before the archive, offsets corrected: 3 bytes\n"
            "extracted 1 of 1 entries\n");
}

TEST_F(UnzipTest, HonoursJunkPathsAndTestOnly) {
  scratch.Write("deck.pptx", ziptest::MakeZip({{.name = "a/b/c.xml", .content = "c"},
                                               {.name = "bad.xml", .content = "x", .crc = 3}}));
  UnzipOptions options = Options(scratch.path() + "deck.pptx", scratch.path() + "flat");
  options.keepFolderNames = 0;
  unzip(0, nullptr, 0, nullptr, &options, &callbacks);
  EXPECT_EQ(ziptest::Tree(scratch.path() + "flat"), (Tree{{"c.xml", "c"}}));

  seen.printed.clear();
  options = Options(scratch.path() + "deck.pptx", scratch.path() + "tested");
  options.testOnly = 1;
  EXPECT_NE(unzip(0, nullptr, 0, nullptr, &options, &callbacks), 0);
  EXPECT_FALSE(std::filesystem::exists(scratch.path() + "tested"));
  EXPECT_EQ(seen.printed, "error: bad.xml: CRC mismatch\ntested 1 of 2 entries\n");
}

TEST_F(UnzipTest, ServiceAnswerStopsAndReplaceAnswerDecides) {
  scratch.Write("deck.pptx", ziptest::MakeZip({{.name = "one.txt", .content = "1 new"},
                                               {.name = "two.txt", .content = "2 new"},
                                               {.name = "three.txt", .content = "3 new"}}));
  std::filesystem::create_directories(scratch.path() + "out");
  scratch.Write("out/one.txt", "1 old");
  scratch.Write("out/two.txt", "2 old");
  UnzipOptions options = Options(scratch.path() + "deck.pptx", scratch.path() + "out");

  seen.replaceAnswer = 0;
  seen.stopAt = "three.txt";
  unzip(0, nullptr, 0, nullptr, &options, &callbacks);
  EXPECT_EQ(seen.replace, (std::vector<std::string>{scratch.path() + "out/one.txt",
                                                    scratch.path() + "out/two.txt"}));
  EXPECT_EQ(ziptest::Tree(scratch.path() + "out"),
            (Tree{{"one.txt", "1 old"}, {"two.txt", "2 old"}}));

  seen = Seen{};
  unzip(0, nullptr, 0, nullptr, &options, &callbacks);
  EXPECT_EQ(ziptest::Tree(scratch.path() + "out"),
            (Tree{{"one.txt", "1 new"}, {"two.txt", "2 new"}, {"three.txt", "3 new"}}));
}

TEST_F(UnzipTest, ToleratesMissingCallbacks) {
  scratch.Write("deck.pptx", MixedArchive());
  UnzipOptions options = Options(scratch.path() + "deck.pptx", scratch.path() + "out");
  EXPECT_NE(unzip(0, nullptr, 0, nullptr, &options, nullptr), 0);
  EXPECT_EQ(ziptest::Tree(scratch.path() + "out"), kMixedGood);

  UnzipCallbacks empty{};
  options = Options(scratch.path() + "deck.pptx", scratch.path() + "out2");
  EXPECT_NE(unzip(0, nullptr, 0, nullptr, &options, &empty), 0);
  EXPECT_EQ(ziptest::Tree(scratch.path() + "out2"), kMixedGood);

  EXPECT_NE(unzip(0, nullptr, 0, nullptr, nullptr, &callbacks), 0);
  EXPECT_NE(seen.printed.find("error"), std::string::npos);
}

}  // namespace
