#include "zipreader/zip_reader.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "zipreader/archive_layout.h"
#include "zipreader/archive_opening.h"
#include "zipreader/central_directory.h"
#include "zipreader/entry_checks.h"
#include "zipreader/entry_data.h"
#include "zipreader/entry_path.h"
#include "zipreader/entry_ranges.h"
#include "zipreader/file_system.h"
#include "zipreader/file_writer.h"
#include "zipreader/read_window.h"
#include "zipreader/seen_files.h"
#include "zipreader/zip_format.h"

namespace zipreader {
namespace {

using namespace zip;

// Entries up to this size (the parts of a deck, not its pictures) are read
// and checked in memory and then written while the next entries are read;
// larger ones go to their file as they inflate, without a copy.
constexpr std::uint64_t kInMemoryLimit = 256 * 1024;
// Below this many entries a second thread costs more to start than it saves.
constexpr std::size_t kEntriesForWriterThread = 256;

// What the checks before writing decided about an entry.
enum class Decision { Extract, TargetFolderItself, Refused };

class Extractor {
 public:
  Extractor(const Options& options, Listener& listener)
      : options_(options), listener_(listener), teller_(*this), window_(archive_), data_(window_) {}

  Summary Run(const std::string& archivePath, const std::string& targetFolder);

 private:
  // What happens is reported in the order of the entries, as if each were
  // written before the next one is read, although the writer may still hold
  // earlier files. Settle waits for them and reports what became of them;
  // it runs before the three ways out that could tell the difference, and
  // nothing else reaches the listener (but for BeforeEntry and MayReplace)
  // or the disk while the writer holds files:
  void Settle();
  // the listener,
  Listener& Told() {
    Settle();
    return listener_;
  }
  // a look at what stands at a path,
  fs::Kind Look(const std::string& path) {
    Settle();
    return fs::KindOf(path);
  }
  // and a file written here and now rather than by the writer.
  bool Create(fs::OutputFile& file, const std::string& folder, const std::string& path = {}) {
    Settle();
    return path.empty() ? file.CreateIn(folder) : file.CreateFor(folder, path);
  }
  void Report(Problem problem, std::string_view subject, std::string_view detail = {}) {
    ++summary_.problems;
    Told().Report(problem, subject, detail);
  }
  void Warn(Warning warning, const std::string& detail = {}) {
    ++summary_.warnings;
    Told().Warn(warning, detail);
  }
  // What the shared first steps find, counted and told as the extractor's own.
  class Teller : public Listener {
   public:
    explicit Teller(Extractor& extractor) : extractor_(extractor) {}
    void Report(Problem problem, std::string_view subject, std::string_view detail) override {
      extractor_.Report(problem, subject, detail);
    }
    void Warn(Warning warning, std::string_view detail) override {
      extractor_.Warn(warning, std::string(detail));
    }

   private:
    Extractor& extractor_;
  };
  bool OpenArchive(const std::string& archivePath, const std::string& targetFolder);
  bool MakeFolders(const std::string& path);
  bool MakeFolderOnce(const std::string& path, bool& fresh);
  bool MakeEntryFolders(const std::vector<std::string_view>& parts, std::size_t count,
                        std::string& folder, bool& fresh);
  bool MayExist(const std::string& path, bool freshFolder);
  void ExtractEntry(const CentralRecord& record, const EntryRange& range);
  Decision Check(const CentralRecord& record, const EntryRange& range, const Entry& entry,
                 bool converted);
  bool RefusedForItsContent(const CentralRecord& record, const EntryRange& range,
                            const Entry& entry);
  bool IsDuplicate();
  void MakeFolderEntry();
  bool PrepareFile(const Entry& entry, std::string& folder, std::string& path);
  void ExtractFile(const CentralRecord& record, const EntryRange& range, const Entry& entry);
  void ExtractFileInMemory(const CentralRecord& record, const EntryRange& range,
                           const Entry& entry);
  void ReportAsIfStreamed(const std::string& folder, const std::string& written,
                          const Failure& failure);

  const Options& options_;
  Listener& listener_;
  Teller teller_;
  fs::InputFile archive_;
  ReadWindow window_;
  DataCopier data_;
  std::string target_;  // internal form
  bool targetFresh_ = false;
  // Every folder below the target made or met so far (comparable form), and
  // whether this run created it: each is made once, and a file in a folder
  // this run created can only be there if this run wrote it.
  std::unordered_map<std::string, bool> folders_;
  FileWriter writer_;
  bool useWriter_ = false;
  std::vector<std::string_view> parts_;
  std::string internalName_;
  std::string displayName_;
  SeenFiles seenFiles_;
  Summary summary_;
};

bool Extractor::OpenArchive(const std::string& archivePath, const std::string& targetFolder) {
  std::string archive;
  if (!fs::SystemPathToInternal(archivePath, archive) ||
      !fs::SystemPathToInternal(targetFolder, target_)) {
    Report(Problem::ArchiveUnreadable, archivePath, "path cannot be converted");
    return false;
  }
  while (target_.size() > 1 && fs::IsPathSeparator(target_.back())) target_.pop_back();
  if (!options_.testOnly) {
    targetFresh_ = fs::KindOf(target_) == fs::Kind::Missing;
    if (!MakeFolders(target_)) {
      Report(Problem::FolderFailed, targetFolder, fs::LastErrorText());
      return false;
    }
  }
  if (!archive_.Open(archive)) {
    Report(Problem::ArchiveUnreadable, archivePath, fs::LastErrorText());
    return false;
  }
  return true;
}

Summary Extractor::Run(const std::string& archivePath, const std::string& targetFolder) {
  DirectoryLayout layout;
  if (!OpenArchive(archivePath, targetFolder) ||
      !FindDirectory(window_, archivePath, layout, teller_))
    return summary_;
  DirectoryReader directory(archive_, layout);
  const std::vector<EntryRange> ranges =
      LocateEntries(directory, window_, layout, archivePath, teller_);
  summary_.entries = ranges.size();
  useWriter_ = !options_.testOnly && ranges.size() >= kEntriesForWriterThread;

  directory.Rewind();
  CentralRecord record;
  for (const EntryRange& range : ranges) {
    if (!ReadCentralRecord(directory, record)) {
      Report(Problem::ArchiveUnreadable, archivePath, "central directory changed while reading");
      break;
    }
    ExtractEntry(record, range);
    if (summary_.stopped) break;
  }
  Settle();
  return summary_;
}

bool Extractor::MakeFolders(const std::string& path) {
  for (std::size_t i = 1; i < path.size(); ++i)
    if (fs::IsPathSeparator(path[i]) && !fs::IsPathSeparator(path[i - 1]) && path[i - 1] != ':')
      fs::MakeFolder(path.substr(0, i));
  return fs::MakeFolder(path);
}

// Makes one folder below the target unless it was made or met before;
// `fresh` tells whether this run created it.
bool Extractor::MakeFolderOnce(const std::string& path, bool& fresh) {
  std::string key = fs::ComparableName(path);
  const auto known = folders_.find(key);
  if (known != folders_.end()) {
    fresh = known->second;
    return true;
  }
  fresh = Look(path) == fs::Kind::Missing;
  if (!fs::MakeFolder(path)) return false;
  folders_.emplace(std::move(key), fresh);
  return true;
}

// Makes target/parts[0]/.../parts[count-1] level by level and leaves its path
// in `folder`; `fresh` tells whether this run created that last folder.
bool Extractor::MakeEntryFolders(const std::vector<std::string_view>& parts, std::size_t count,
                                 std::string& folder, bool& fresh) {
  folder = target_;
  fresh = targetFresh_;
  for (std::size_t i = 0; i < count; ++i) {
    folder += fs::PathSeparator();
    folder += parts[i];
    if (!MakeFolderOnce(folder, fresh)) return false;
  }
  return true;
}

// Whether something may stand at `path`, a file's place in `folder`: not
// when this run created the folder, wrote no file there under that name
// (a second entry for it is refused before this) and made no folder of
// that name.
bool Extractor::MayExist(const std::string& path, bool freshFolder) {
  return !freshFolder || folders_.count(fs::ComparableName(path)) != 0;
}

void Extractor::ExtractEntry(const CentralRecord& record, const EntryRange& range) {
  bool converted = false;
  const Entry entry = DescribeEntry(record, internalName_, displayName_, converted);
  if (!listener_.BeforeEntry(entry)) {
    summary_.stopped = true;
    return;
  }
  switch (Check(record, range, entry, converted)) {
    case Decision::Refused: return;
    case Decision::TargetFolderItself: ++summary_.completed; return;
    case Decision::Extract: break;
  }
  if (entry.directory)
    MakeFolderEntry();
  else
    ExtractFile(record, range, entry);
}

// Everything that refuses an entry before anything is written for it; each
// refusal is reported. Leaves the entry's name parts in parts_.
Decision Extractor::Check(const CentralRecord& record, const EntryRange& range, const Entry& entry,
                          bool converted) {
  // A file claims its name even when it is refused for another reason, so
  // that no later entry takes its place.
  const NameVerdict verdict = converted
                                  ? SplitEntryName(internalName_, fs::PlatformNameRules(), parts_)
                                  : NameVerdict::BadCharacter;
  const bool duplicate = verdict == NameVerdict::Ok && !entry.directory && IsDuplicate();
  if (const std::optional<Refusal> refusal = RefusalForRecords(range)) {
    Report(refusal->problem, displayName_, refusal->detail);
    return Decision::Refused;
  }
  if (!converted) {
    Report(Problem::UnsafeName, displayName_, "name is not valid in its encoding");
    return Decision::Refused;
  }
  if (verdict == NameVerdict::Empty && entry.directory) return Decision::TargetFolderItself;
  if (verdict != NameVerdict::Ok) {
    Report(Problem::UnsafeName, displayName_, NameVerdictText(verdict));
    return Decision::Refused;
  }
  if (duplicate) {
    Report(Problem::DuplicateName, displayName_);
    return Decision::Refused;
  }
  return RefusedForItsContent(record, range, entry) ? Decision::Refused : Decision::Extract;
}

// Encrypted, a link, or compressed in a way we do not read.
bool Extractor::RefusedForItsContent(const CentralRecord& record, const EntryRange& range,
                                     const Entry& entry) {
  const std::optional<Refusal> refusal = RefusalForContent(record, range, entry.directory);
  if (!refusal) return false;
  if (refusal->problem == Problem::Encrypted) Told().EncryptedEntry(entry);
  Report(refusal->problem, displayName_, refusal->detail);
  return true;
}

// Whether an earlier file of this archive lands where the one in parts_
// would: the same path below the target folder, or the same file name when
// folder names are dropped.
bool Extractor::IsDuplicate() {
  const std::size_t from = options_.keepFolderNames ? 0 : parts_.size() - 1;
  return !seenFiles_.Add(fs::ComparableName(JoinedParts(parts_, from)));
}

void Extractor::MakeFolderEntry() {
  std::string folder;
  bool fresh = false;
  if (!options_.testOnly && options_.keepFolderNames &&
      !MakeEntryFolders(parts_, parts_.size(), folder, fresh)) {
    Report(Problem::FolderFailed, displayName_, fs::LastErrorText());
    return;
  }
  ++summary_.completed;
}

void Extractor::Settle() {
  FileWriter::Done done = writer_.Finish();
  summary_.completed += done.written;
  for (const auto& [name, error] : done.failed) {
    ++summary_.problems;
    listener_.Report(Problem::WriteFailed, name, error);
  }
}

// Makes the file's folders and decides whether it may be written; false
// when the entry ends here (reported, or an existing file kept).
bool Extractor::PrepareFile(const Entry& entry, std::string& folder, std::string& path) {
  const std::size_t depth = options_.keepFolderNames ? parts_.size() - 1 : 0;
  bool fresh = false;
  if (!MakeEntryFolders(parts_, depth, folder, fresh)) {
    Report(Problem::FolderFailed, displayName_, fs::LastErrorText());
    return false;
  }
  path = folder;
  path += fs::PathSeparator();
  path += parts_.back();
  if (!MayExist(path, fresh)) return true;
  switch (Look(path)) {
    case fs::Kind::Folder:
      Report(Problem::WriteFailed, displayName_, "a folder of that name exists");
      return false;
    case fs::Kind::File:
      if (!listener_.MayReplace(entry, fs::InternalToDisplay(path))) {
        ++summary_.kept;
        return false;
      }
      break;
    default: break;
  }
  return true;
}

void Extractor::ExtractFile(const CentralRecord& record, const EntryRange& range,
                            const Entry& entry) {
  if (useWriter_ && record.size <= kInMemoryLimit) return ExtractFileInMemory(record, range, entry);
  fs::OutputFile file;
  std::string folder, path;
  if (!options_.testOnly) {
    if (!PrepareFile(entry, folder, path)) return;
    if (!Create(file, folder, path)) {
      Report(Problem::WriteFailed, displayName_, fs::LastErrorText());
      return;
    }
  }
  Failure failure;
  if (!data_.Copy(record, range, options_.testOnly ? nullptr : &file, failure)) {
    file.Discard();
    Report(failure.problem, displayName_, failure.detail);
    return;
  }
  if (!options_.testOnly && !file.Commit(path)) {
    Report(Problem::WriteFailed, displayName_, fs::LastErrorText());
    return;
  }
  ++summary_.completed;
}

// The entry is inflated and checked here, and written by the writer while
// the next entries are read.
void Extractor::ExtractFileInMemory(const CentralRecord& record, const EntryRange& range,
                                    const Entry& entry) {
  std::string folder, path;
  if (!PrepareFile(entry, folder, path)) return;
  Failure failure;
  std::string data;
  if (!data_.CopyToMemory(record, range, data, failure)) {
    ReportAsIfStreamed(folder, data, failure);
    return;
  }
  writer_.Start(std::move(folder), std::move(path), std::move(data), displayName_);
}

// A file written while it inflates reports a file that cannot be made, or a
// write that fails before the data goes wrong, rather than the data: so the
// bytes that came out are written to a temporary file that is then dropped.
void Extractor::ReportAsIfStreamed(const std::string& folder, const std::string& written,
                                   const Failure& failure) {
  fs::OutputFile file;
  if (!Create(file, folder) || !file.Write(written.data(), written.size())) {
    const std::string error = fs::LastErrorText();
    file.Discard();
    Report(Problem::WriteFailed, displayName_, error);
    return;
  }
  file.Discard();
  Report(failure.problem, displayName_, failure.detail);
}

}  // namespace

const char* ProblemText(Problem problem) {
  switch (problem) {
    case Problem::ArchiveUnreadable: return "cannot read the archive";
    case Problem::NotZip: return "not a ZIP archive, or truncated";
    case Problem::ArchiveDamaged: return "damaged archive";
    case Problem::UnsafeName: return "unsafe name";
    case Problem::NameMismatch: return "name differs from its local header, not extracted";
    case Problem::DuplicateName: return "same file as an earlier entry, not extracted";
    case Problem::OverlappingData: return "data overlaps another entry, not extracted";
    case Problem::Encrypted: return "encrypted, not extracted";
    case Problem::SymbolicLink: return "symbolic link, not created";
    case Problem::UnsupportedMethod: return "unsupported compression method";
    case Problem::DamagedEntry: return "damaged entry";
    case Problem::BadCompressedData: return "bad compressed data";
    case Problem::SizeMismatch: return "size mismatch";
    case Problem::CrcMismatch: return "CRC mismatch";
    case Problem::FolderFailed: return "cannot create folder";
    case Problem::WriteFailed: return "cannot write file";
  }
  return "problem";
}

const char* WarningText(Warning warning) {
  switch (warning) {
    case Warning::EntryCountDiffers: return "entry count differs from the central directory";
    case Warning::CommentCut: return "archive comment runs past the end of the file";
    case Warning::DataBeforeArchive: return "data before the archive, offsets corrected";
    case Warning::DirectoryGap: return "data between the central directory and its end record";
  }
  return "archive read despite a departure from the format";
}

Summary Extract(const std::string& archivePath, const std::string& targetFolder,
                const Options& options, Listener& listener) {
  Extractor extractor(options, listener);
  return extractor.Run(archivePath, targetFolder);
}

}  // namespace zipreader
