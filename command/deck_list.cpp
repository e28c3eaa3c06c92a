#include "command/deck_list.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/platform.h"
#include "platform/system_reasons.h"

namespace command {
namespace {

using platform::FolderTree;
using platform::PathFacts;
using platform::UnreadableFolder;

const UiText kRejected = UiText::Own("pptxファイル(PowerPoint 2007形式)以外には対応できません。");
const UiText kSameName =
    UiText::Own("同じ名前のpptxファイルのノートを出力フォルダにすでに書き出したので、飛ばします。");

std::string FileNameOf(std::string_view path) {
  return std::string(path.substr(platform::FolderOf(path).size()));
}

UiText Reason(const Status& status) { return UiText::Narrow(status.reason()); }

UiText SkippedWhy(platform::SkippedEntry::Kind kind) {
  switch (kind) {
    case platform::SkippedEntry::Kind::kNotAFile:
      return UiText::Own("通常のファイルではないので飛ばします");
    case platform::SkippedEntry::Kind::kDanglingLink:
      return UiText::Own("リンク先がないので飛ばします");
    case platform::SkippedEntry::Kind::kLinkToOther:
      return UiText::Own("リンク先が通常のファイルではないので飛ばします");
  }
  return {};
}

class Listing {
 public:
  Listing(const BatchSwitches& switches, platform::FileSystem& files)
      : switches_(switches), files_(files) {}

  void Take(const std::string& argument) {
    if (argument == "-") return Add({argument, argument, {}, true});
    const UiText subject = UiText::Narrow(argument);
    // A path that is not there is a deck that failed (as gzip and cp count
    // it), not an argument skipped.
    const Result<PathFacts> facts = files_.Look(UserPath(argument));
    if (!facts.ok()) return Report(ArgumentReport::Verdict::kFailed, subject, Reason(facts.status));
    if (facts.value.kind == PathFacts::Kind::kFolder) {
      if (!switches_.recursive)
        return Report(ArgumentReport::Verdict::kSkipped, subject,
                      UiText::Narrow(platform::IsAFolder().reason()) +
                          UiText::Own(" (フォルダは -r で処理します)"));
      return TakeFolder(argument);
    }
    if (!IsDeckName(argument)) return Report(ArgumentReport::Verdict::kSkipped, subject, kRejected);
    // A pipe or a device would have to be read whole to find the archive's
    // directory at its end; as gzip does, the command takes files only
    // ("-" reads standard input).
    if (facts.value.kind != PathFacts::Kind::kFile)
      return Report(ArgumentReport::Verdict::kFailed, subject,
                    UiText::Own("通常のファイルではありません"));
    Add({argument, argument, {}, false, facts.value.size});
  }

  std::vector<BatchItem>& items() { return items_; }

 private:
  void TakeFolder(const std::string& folder) {
    const std::string base = platform::WithTrailingSeparator(folder);
    FolderTree tree = files_.FilesBelow(UserPath(folder));
    // Each folder that could not be read is named where its decks would
    // have come, so that the messages keep the order of the paths.
    std::vector<std::pair<std::string, BatchItem>> found;
    for (UnreadableFolder& unreadable : tree.unreadable) {
      BatchItem item;
      item.isDeck = false;
      item.report = {ArgumentReport::Verdict::kFailed, UiText::Narrow(unreadable.path),
                     UiText::Own("フォルダを読み取れません: ") + Reason(unreadable.status)};
      found.emplace_back(unreadable.path + "/", std::move(item));
    }
    // What has a deck's name but is no file is named under -v (as a file
    // the walk left out).
    for (const platform::SkippedEntry& skipped : tree.skipped) {
      if (!IsDeckName(skipped.path)) continue;
      BatchItem item;
      item.isDeck = false;
      item.report = {ArgumentReport::Verdict::kNoted, UiText::Narrow(skipped.path),
                     SkippedWhy(skipped.kind)};
      found.emplace_back(skipped.path, std::move(item));
    }
    for (std::string& path : tree.files) {
      if (!IsDeckName(path)) continue;
      BatchItem item;
      if (IsJunkName(path)) {
        item.isDeck = false;
        item.report = {ArgumentReport::Verdict::kNoted, UiText::Narrow(path),
                       UiText::Own("資料ではないので飛ばします (ロックファイルなど)")};
      } else {
        // The path below the folder argument, the folder argument's own
        // name not included: "-r talks -o out" gives out/2023/intro.pptx.txt.
        const std::string below = path.substr(base.size());
        item.deck = {path, path, platform::FolderOf(below), false};
      }
      found.emplace_back(path, std::move(item));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [path, item] : found) {
      if (item.isDeck)
        Add(std::move(item.deck));
      else
        items_.push_back(std::move(item));
    }
  }

  void Add(DeckEntry entry) {
    const bool toFiles = switches_.outputDir && !switches_.toStdout && !entry.fromStdin;
    if (toFiles && !notesNames_.insert(entry.mirrored + FileNameOf(entry.path)).second)
      return Report(ArgumentReport::Verdict::kSkipped, UiText::Narrow(entry.shown), kSameName);
    BatchItem item;
    item.deck = std::move(entry);
    items_.push_back(std::move(item));
  }

  void Report(ArgumentReport::Verdict verdict, const UiText& subject, const UiText& text) {
    BatchItem item;
    item.isDeck = false;
    item.report = {verdict, subject, text};
    items_.push_back(std::move(item));
  }

  const BatchSwitches& switches_;
  platform::FileSystem& files_;
  std::set<std::string> notesNames_;
  std::vector<BatchItem> items_;
};

}  // namespace

bool IsDeckName(std::string_view path) {
  static constexpr std::string_view kExtensions[] = {".pptx", ".pptm", ".ppsx",
                                                     ".ppsm", ".potx", ".potm"};
  if (path.size() < 5) return false;
  std::string end(path.substr(path.size() - 5));
  std::transform(end.begin(), end.end(), end.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::find(std::begin(kExtensions), std::end(kExtensions), end) != std::end(kExtensions) &&
         path.size() > 5 && path[path.size() - 6] != '/';
}

bool IsJunkName(std::string_view path) {
  const std::string name = FileNameOf(path);
  return name.starts_with("~$") || name.starts_with("._");
}

std::vector<BatchItem> ListDecks(const std::vector<std::string>& arguments,
                                 const BatchSwitches& switches, platform::FileSystem& files) {
  Listing listing(switches, files);
  for (const std::string& argument : arguments) listing.Take(argument);
  return std::move(listing.items());
}

}  // namespace command
