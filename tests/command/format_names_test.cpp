// The formats' names wherever the user reads them, held to the table: the
// help, the refusal of an unknown --format and the manual page (the bash
// completion is generated from the table and checked by the end-to-end
// tests).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command/command_switches.h"
#include "command/help_text.h"
#include "formats/notes_formats.h"
#include "messages/terminal_text.h"

namespace {

using command::ReadSwitches;
using messages::TerminalText;

const platform::CodePage kUtf8 = platform::CodePage::Utf8();

std::vector<std::string> TableNames() {
  std::vector<std::string> names;
  for (const NotesFormat& format : NotesFormats()) names.emplace_back(format.name);
  return names;
}

// The NAMEs of the lines ".B NAME" between the line `from` and the next
// line that starts with `until`, in their order; `tagged`: only those that
// tag a paragraph (after ".TP").
std::vector<std::string> BoldNames(const std::string& page, const std::string& from,
                                   const std::string& until, bool tagged) {
  std::vector<std::string> names;
  std::istringstream lines(page.substr(page.find(from + "\n") + from.size() + 1));
  std::string before;
  for (std::string line; std::getline(lines, line) && !line.starts_with(until); before = line)
    if (line.starts_with(".B ") && (!tagged || before == ".TP")) names.push_back(line.substr(3));
  return names;
}

TEST(FormatNames, HelpGivesEveryFormatWithItsExtension) {
  const std::string help = TerminalText(command::HelpText("orvindalmquessa"), kUtf8);
  for (const NotesFormat& format : NotesFormats()) {
    SCOPED_TRACE(std::string(format.name));
    const std::size_t name = help.find(std::string(format.name) + " (");
    const std::size_t japanese = help.find(std::string(format.name) + "(");
    EXPECT_TRUE(name != std::string::npos || japanese != std::string::npos) << help;
    if (&format != &NotesFormats().front()) {
      EXPECT_NE(help.find(std::string(format.extension) + ")"), std::string::npos) << help;
    }
  }
}

TEST(FormatNames, RefusalNamesEveryFormatInTheTablesOrder) {
  const command::SwitchedCommandLine refused = ReadSwitches({"--format=none", "a.pptx"});
  ASSERT_EQ(refused.action, command::SwitchAction::kRefuse);
  const std::string text = TerminalText(refused.refusal, kUtf8);
  std::size_t at = 0;
  for (const std::string& name : TableNames()) {
    at = text.find(name, at);
    EXPECT_NE(at, std::string::npos) << name << " in " << text;
  }
}

TEST(FormatNames, ManualPageDescribesAndOffersEveryFormat) {
  std::ifstream file(MAN_PAGE);
  std::stringstream page;
  page << file.rdbuf();
  ASSERT_FALSE(page.str().empty());
  EXPECT_EQ(BoldNames(page.str(), ".SH OUTPUT FORMATS", ".SH", true), TableNames());
  EXPECT_EQ(BoldNames(page.str(), ".BI \\-\\-format= format", ".TP", false), TableNames());
  for (const NotesFormat& format : NotesFormats())
    EXPECT_NE(page.str().find(".RI ( deck " + std::string(format.extension)), std::string::npos)
        << format.extension;
}

}  // namespace
