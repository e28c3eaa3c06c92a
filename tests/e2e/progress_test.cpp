// The progress line of a batch on a terminal: cut to the terminal's width
// (wide characters taking two columns), and cleared before anything else
// reaches the terminal, messages and notes of -c alike, and at the end.
#include <gtest/gtest.h>

#include "checks.h"
#include "command_run.h"
#include "messages.h"
#include "sandbox.h"
#include "zip_writer.h"

namespace {

constexpr unsigned short kColumns = 30;
const std::string kErase = "\x1b[K";

// Columns a UTF-8 text takes: the CJK characters of the names here two.
unsigned ColumnsOf(const std::string& text) {
  unsigned columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    columns += lead >= 0xE3 && lead < 0xF0 ? 2 : 1;
    at += length;
  }
  return columns;
}

struct Shown {
  std::vector<std::string> progress;  // each progress line as drawn
  std::string rest;                   // everything else, in order
  bool leftUncleared = false;         // something followed a drawn line before it was cleared
};

// Splits what the terminal showed into progress lines ("\r" text erase) and
// the rest.
Shown Split(const std::string& screen) {
  Shown shown;
  std::size_t at = 0;
  while (at < screen.size()) {
    if (screen[at] == '\r') {
      const std::size_t erase = screen.find(kErase, at);
      const std::size_t lineEnd = screen.find('\n', at);
      if (erase != std::string::npos && (lineEnd == std::string::npos || erase < lineEnd)) {
        const std::string line = screen.substr(at + 1, erase - at - 1);
        at = erase + kErase.size();
        if (line.empty()) continue;  // a clearing
        shown.progress.push_back(line);
        if (at >= screen.size() || screen[at] != '\r') shown.leftUncleared = true;
        continue;
      }
    }
    shown.rest += screen[at++];
  }
  return shown;
}

TEST(ProgressTest, CutToTheTerminalAndClearedBeforeMessagesAndNotes) {
  Sandbox box(Sandbox::Libraries::None);
  const std::vector<std::string> names = {"a-deck-with-a-rather-long-name-one.pptx",
                                          "会議の資料とノートのまとめの版です.pptx",
                                          "another-deck-whose-name-runs-on.pptx"};
  std::vector<std::string> args;
  std::string notes;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string text = "Deck " + std::to_string(i);
    box.Write("decks/" + names[i], BuildZip(MiniDeck({{text}})));
    args.push_back(names[i]);
    notes += "==> " + names[i] + " <==\r\n" + msg::Header(1) + text + "\r\n\r\n";
  }
  args.insert(args.begin() + 1, "typo.pptx");

  for (const bool toStdout : {false, true}) {
    SCOPED_TRACE(toStdout ? "-c" : "notes files");
    std::vector<std::string> run = args;
    if (toStdout) run.insert(run.begin(), "-c");
    Command command{box.programFolder() / "orvindalmquessa",
                    run,
                    box.root() / "decks",
                    {"LANG=C.UTF-8", "TMPDIR=" + box.TemporaryFolder().string()},
                    std::nullopt,
                    std::nullopt};
    command.outputTerminalColumns = kColumns;

    const CommandResult r = RunCommand(command);

    EXPECT_EQ(r.exitStatus, 1);
    const Shown shown = Split(r.errors);
    EXPECT_FALSE(shown.progress.empty()) << testing::PrintToString(r.errors);
    EXPECT_FALSE(shown.leftUncleared) << testing::PrintToString(r.errors);
    for (const std::string& line : shown.progress) {
      EXPECT_LT(ColumnsOf(line), kColumns) << line;
      EXPECT_TRUE(line.starts_with("[")) << line;
    }
    const std::string message = msg::Line("typo.pptx", "No such file or directory");
    EXPECT_TRUE(SameBytes(shown.rest, toStdout ? notes.substr(0, notes.find("==> ", 1)) + message +
                                                     notes.substr(notes.find("==> ", 1))
                                               : message));
  }
}

}  // namespace
