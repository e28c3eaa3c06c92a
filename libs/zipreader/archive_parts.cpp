#include "zipreader/archive_parts.h"

#include <optional>
#include <unordered_map>
#include <utility>

#include "zipreader/archive_opening.h"
#include "zipreader/central_directory.h"
#include "zipreader/entry_checks.h"
#include "zipreader/entry_data.h"
#include "zipreader/entry_path.h"
#include "zipreader/entry_ranges.h"
#include "zipreader/file_system.h"
#include "zipreader/read_window.h"

namespace zipreader {
namespace {

// The entry that would write a file, and what became of it.
struct Claim {
  CentralRecord record;
  EntryRange range;
  std::string display;
  // Why it would not be written, known from the records alone.
  std::optional<Refusal> refusal;
  // Later entries for the same file, each refused, with why.
  std::vector<std::pair<std::string, Refusal>> later;
  bool told = false;     // the listener has heard the above
  bool checked = false;  // its data was found sound
};

// What stands at a path below the target folder as the extraction goes on:
// a folder, or the file of a claim if its data is sound.
struct Made {
  Claim* file = nullptr;  // null for a folder
};

}  // namespace

struct ArchiveParts::State {
  explicit State(Listener& listener) : listener(listener), window(archive), data(window) {
    data.InflateWholeWith(MakeWholeInflater());
  }

  bool Open(const std::string& archivePath);
  bool Index(const std::string& archivePath);
  void ClaimFile(const CentralRecord& record, const EntryRange& range,
                 std::optional<Refusal> refusal);
  std::optional<Refusal> MakeFolders(std::size_t count, Claim* owner);
  bool Read(Claim& claim, std::string& content, const DataCopier::Enough* enough);
  void TellLater(Claim& claim);
  bool Written(Claim& claim);

  Listener& listener;
  fs::InputFile archive;
  ReadWindow window;
  DataCopier data;
  std::unordered_map<std::string, Claim> files;
  // Used while indexing only: the current entry's names and parts, and what
  // the extraction would have made so far.
  std::string internal, display;
  std::vector<std::string_view> parts;
  std::unordered_map<std::string, Made> made;
};

bool ArchiveParts::State::Open(const std::string& archivePath) {
  std::string path;
  if (!fs::SystemPathToInternal(archivePath, path)) {
    listener.Report(Problem::ArchiveUnreadable, archivePath, "path cannot be converted");
    return false;
  }
  if (!archive.Open(path)) {
    listener.Report(Problem::ArchiveUnreadable, archivePath, fs::LastErrorText());
    return false;
  }
  return true;
}

// Goes through the directory as the extraction would, deciding for every
// entry from its records whether it would be written, and where. False when
// there is no directory to go through.
bool ArchiveParts::State::Index(const std::string& archivePath) {
  DirectoryLayout layout;
  if (!FindDirectory(window, archivePath, layout, listener)) return false;
  DirectoryReader directory(archive, layout);
  const std::vector<EntryRange> ranges =
      LocateEntries(directory, window, layout, archivePath, listener);
  directory.Rewind();
  CentralRecord record;
  for (const EntryRange& range : ranges) {
    if (!ReadCentralRecord(directory, record)) {
      listener.Report(Problem::ArchiveUnreadable, archivePath,
                      "central directory changed while reading");
      break;
    }
    bool converted = false;
    const Entry entry = DescribeEntry(record, internal, display, converted);
    const NameVerdict verdict = converted ? SplitEntryName(internal, fs::PlatformNameRules(), parts)
                                          : NameVerdict::BadCharacter;
    // Names refused, and the target folder itself, make nothing.
    if (verdict != NameVerdict::Ok) continue;
    std::optional<Refusal> refusal = RefusalForRecords(range);
    if (!refusal) refusal = RefusalForContent(record, range, entry.directory);
    if (entry.directory) {
      if (!refusal) MakeFolders(parts.size(), nullptr);
    } else {
      ClaimFile(record, range, std::move(refusal));
    }
  }
  made.clear();
  parts.clear();
  return true;
}

// A file entry: the first for its file claims it, even when refused itself.
void ArchiveParts::State::ClaimFile(const CentralRecord& record, const EntryRange& range,
                                    std::optional<Refusal> refusal) {
  const auto [at, first] = files.try_emplace(fs::ComparableName(JoinedParts(parts)));
  Claim& claim = at->second;
  if (!first) {
    // Refused as the extraction refuses it: for its records first.
    claim.later.emplace_back(
        display, RefusalForRecords(range).value_or(Refusal{Problem::DuplicateName, {}}));
    return;
  }
  claim.record = record;
  claim.record.extra.clear();
  claim.record.extra.shrink_to_fit();
  claim.range = range;
  claim.display = display;
  claim.refusal = refusal ? std::move(refusal) : MakeFolders(parts.size() - 1, &claim);
}

// Makes the folders of the first `count` parts level by level as the
// extraction would, then, given the `owner` claim, its file of all the parts. Why
// it would fail: a file where a folder is needed, or a folder where the
// file goes.
std::optional<Refusal> ArchiveParts::State::MakeFolders(std::size_t count, Claim* owner) {
  std::string path;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) path += '/';
    path += parts[i];
    const auto [at, fresh] = made.try_emplace(fs::ComparableName(path));
    if (fresh || at->second.file == nullptr) continue;
    if (Written(*at->second.file))
      return Refusal{Problem::FolderFailed, "a file of that name exists"};
    at->second.file = nullptr;  // never written: the folder is made here
  }
  if (owner == nullptr) return std::nullopt;
  const auto [at, fresh] = made.try_emplace(fs::ComparableName(JoinedParts(parts)), Made{owner});
  if (!fresh) return Refusal{Problem::WriteFailed, "a folder of that name exists"};
  return std::nullopt;
}

// Whether the extraction wrote the claim's file, which stands where a
// folder is needed: only a crafted archive has one, so its data is checked
// here and then, without being kept.
bool ArchiveParts::State::Written(Claim& claim) {
  if (claim.refusal) return false;
  if (claim.checked) return true;
  Failure failure;
  if (!data.Copy(claim.record, claim.range, nullptr, failure)) {
    claim.refusal = Refusal{failure.problem, std::move(failure.detail)};
    return false;
  }
  claim.checked = true;
  return true;
}

// Reads the claimed file into `content`; false when it is refused or its
// data fails a check. What went wrong is told the first time, in the order
// the extraction tells it: the file's own problem, then the later entries
// for it.
bool ArchiveParts::State::Read(Claim& claim, std::string& content,
                               const DataCopier::Enough* enough) {
  if (!claim.refusal) {
    Failure failure;
    const bool read =
        enough ? data.CopyToMemoryUntil(claim.record, claim.range, content, *enough, failure)
               : data.CopyToMemory(claim.record, claim.range, content, failure);
    if (read) {
      if (!claim.told) TellLater(claim);
      return true;
    }
    content.clear();
    // Taken as a refusal from here on, so that it is read and told once.
    claim.refusal = Refusal{failure.problem, std::move(failure.detail)};
  } else if (!claim.told && claim.refusal->problem == Problem::Encrypted) {
    Entry entry;
    entry.storedName = claim.record.name;
    entry.displayName = claim.display;
    entry.size = claim.record.size;
    entry.compressedSize = claim.record.compressedSize;
    listener.EncryptedEntry(entry);
  }
  if (!claim.told) {
    listener.Report(claim.refusal->problem, claim.display, claim.refusal->detail);
    TellLater(claim);
  }
  return false;
}

void ArchiveParts::State::TellLater(Claim& claim) {
  claim.told = true;
  for (const auto& [name, refusal] : claim.later)
    listener.Report(refusal.problem, name, refusal.detail);
}

ArchiveParts::ArchiveParts(std::unique_ptr<State> state) : state_(std::move(state)) {}
ArchiveParts::~ArchiveParts() = default;

std::unique_ptr<ArchiveParts> ArchiveParts::Open(const std::string& archivePath,
                                                 Listener& listener) {
  auto state = std::make_unique<State>(listener);
  if (!state->Open(archivePath)) return nullptr;
  if (!state->Index(archivePath)) return nullptr;
  return std::unique_ptr<ArchiveParts>(new ArchiveParts(std::move(state)));
}

std::unique_ptr<ArchiveParts> ArchiveParts::OpenMemory(const void* data, std::uint64_t size,
                                                       const std::string& name,
                                                       Listener& listener) {
  auto state = std::make_unique<State>(listener);
  state->archive.OpenMemory(data, size);
  if (!state->Index(name)) return nullptr;
  return std::unique_ptr<ArchiveParts>(new ArchiveParts(std::move(state)));
}

bool ArchiveParts::Read(std::string_view name, std::string& content) {
  return ReadUntil(name, content, nullptr);
}

std::uint64_t ArchiveParts::DeclaredSize(std::string_view name) const {
  std::vector<std::string_view> parts;
  if (SplitEntryName(name, fs::PlatformNameRules(), parts) != NameVerdict::Ok) return 0;
  const auto found = state_->files.find(fs::ComparableName(JoinedParts(parts)));
  return found == state_->files.end() ? 0 : found->second.record.size;
}

bool ArchiveParts::ReadUntil(std::string_view name, std::string& content,
                             const std::function<bool(std::string_view soFar)>& enough) {
  content.clear();
  State& s = *state_;
  std::vector<std::string_view> parts;
  if (SplitEntryName(name, fs::PlatformNameRules(), parts) != NameVerdict::Ok) return false;
  const auto found = s.files.find(fs::ComparableName(JoinedParts(parts)));
  if (found == s.files.end()) return false;
  return s.Read(found->second, content, enough ? &enough : nullptr);
}

}  // namespace zipreader
