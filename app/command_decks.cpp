/*
 * Sorts the arguments into decks, skipped arguments and failures, keeping the decks in the order
 * found. ExpandArguments feeds the arguments one by one to an Expansion, whose Take either adds a
 * deck, walks a folder, or reports the reason and sets a flag. Decks pass through Add, which also
 * keeps two decks of a batch from writing the same notes file under -o.
 */
#include "app/command_decks.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <set>

#include "platform/platform.h"
#include "platform/posix/command/deck_files_posix.h"

namespace {

const UiText kRejected = UiText::Own("pptxファイル(PowerPoint 2007形式)以外には対応できません。");
const UiText kSameName =
    UiText::Own("同じ名前のpptxファイルのノートを出力フォルダにすでに書き出したので、飛ばします。");

std::string FileNameOf(const std::string& path) {
  // FolderOf keeps the trailing separator, so cutting its length off "2023/a.pptx" leaves
  // "a.pptx".
  return path.substr(platform::FolderOf(path).size());
}

class Expansion {
 public:
  Expansion(const BatchSwitches& switches, const platform::posix::Terminal& terminal)
      : switches_(switches), terminal_(terminal) {}

  void Take(const std::string& argument) {
    // This comes before the tests of the file system, which would look for a file named "-".
    if (argument == "-") return Add({argument, argument, {}, true});
    const UiText subject = UiText::Narrow(argument);
    // A path that is not there, or a deck that cannot be read, is a deck
    // that failed (as gzip and cp count it), not an argument skipped.
    if (const std::string why = platform::posix::WhyMissing(argument); !why.empty())
      return Fail(subject, UiText::Narrow(why));
    // Folders are recognised before the name is tested, so a folder called "old.pptx" is walked
    // under -r and not opened as a deck.
    if (platform::posix::IsFolder(argument)) {
      if (!switches_.recursive)
        return Skip(subject, UiText::Narrow(std::strerror(EISDIR)) +
                                 UiText::Own(" (フォルダは -r で処理します)"));
      return TakeFolder(argument);
    }
    if (!IsDeckName(argument)) return Skip(subject, kRejected);
    if (const std::string why = platform::posix::WhyNotReadable(argument); !why.empty())
      return Fail(subject, UiText::Narrow(why));
    Add({argument, argument, {}, false});
  }

  ExpandedArguments& result() { return result_; }

 private:
  void TakeFolder(const std::string& folder) {
    const std::string base = platform::WithTrailingSeparator(folder);
    for (std::string& path : platform::posix::FilesBelow(folder)) {
      // Other files below a folder are passed over silently and leave `skipped` alone; nobody
      // named them.
      if (!IsDeckName(path)) continue;
      // The path below the folder argument, the folder argument's own name
      // not included: "-r talks -o out" gives out/2023/intro.pptx.txt.
      const std::string below = path.substr(base.size());
      // For "talks/2023/intro.pptx" below "talks", `base` is "talks/", `below` is
      // "2023/intro.pptx" and `mirrored` becomes "2023/".
      DeckEntry entry{path, path, platform::FolderOf(below), false};
      Add(std::move(entry));
    }
  }

  void Add(DeckEntry entry) {
    const bool toFiles = switches_.outputDir && !switches_.toStdout && !entry.fromStdin;
    // The key is the notes' place below the output folder. "a/x.pptx" and "b/x.pptx" given as
    // files both yield "x.pptx", so the second is skipped; found by -r in a common parent they
    // yield "a/x.pptx" and "b/x.pptx", and both stay.
    if (toFiles && !notesNames_.insert(entry.mirrored + FileNameOf(entry.path)).second)
      return Skip(UiText::Narrow(entry.shown), kSameName);
    result_.decks.push_back(std::move(entry));
  }

  void Skip(const UiText& subject, const UiText& why) {
    terminal_.ShowMessage(subject, why);
    result_.skipped = true;
  }

  void Fail(const UiText& subject, const UiText& why) {
    terminal_.ShowMessage(subject, why);
    result_.failed = true;
  }

  const BatchSwitches& switches_;
  const platform::posix::Terminal& terminal_;
  std::set<std::string> notesNames_;
  ExpandedArguments result_;
};

}  // namespace

bool IsDeckName(std::string_view path) {
  static constexpr std::string_view kExtensions[] = {".pptx", ".pptm", ".ppsx",
                                                     ".ppsm", ".potx", ".potm"};
  // Without this test the subtraction below would wrap around for a shorter path.
  if (path.size() < 5) return false;
  std::string end(path.substr(path.size() - 5));
  std::transform(end.begin(), end.end(), end.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Something must stand before the dot: ".pptx" and "talks/.pptx" are refused, "talks/a.pptx" is
  // taken.
  return std::find(std::begin(kExtensions), std::end(kExtensions), end) != std::end(kExtensions) &&
         path.size() > 5 && path[path.size() - 6] != '/';
}

ExpandedArguments ExpandArguments(const std::vector<std::string>& arguments,
                                  const BatchSwitches& switches,
                                  const platform::posix::Terminal& terminal) {
  Expansion expansion(switches, terminal);
  for (const std::string& argument : arguments) expansion.Take(argument);
  return std::move(expansion.result());
}
