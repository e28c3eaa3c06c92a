#include "zipreader/zip_reader.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "zipreader/entry_path.h"
#include "zipreader/file_system.h"

namespace zipreader {
namespace {

// Big enough that a media file moves in few system calls.
constexpr std::size_t kBufferSize = 256 * 1024;
// The central directory is read through a buffer of its own, since entry
// data is read between its records.
constexpr std::size_t kDirectoryBufferSize = 64 * 1024;

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kZip64EndSize = 56;

constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagStrongEncryption = 0x0040;
constexpr std::uint16_t kFlagUtf8 = 0x0800;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflate = 8;
constexpr std::uint16_t kMethodAes = 99;

std::uint16_t Get16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t Get32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint64_t Get64(const unsigned char* p) {
  return static_cast<std::uint64_t>(Get32(p)) | static_cast<std::uint64_t>(Get32(p + 4)) << 32;
}

struct DirectoryLayout {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::uint64_t entries = 0;
};

enum class LayoutResult { Ok, Unreadable, NotZip, Damaged };

bool ReadExactly(fs::InputFile& file, std::uint64_t offset, void* buffer, std::size_t count) {
  return file.ReadAt(offset, buffer, count) == static_cast<std::int64_t>(count);
}

// Finds the end-of-central-directory record (and its ZIP64 form) in the last
// 64 KiB + 22 bytes of the file.
LayoutResult FindLayout(fs::InputFile& file, unsigned char* buffer, DirectoryLayout& layout) {
  const std::uint64_t fileSize = file.Size();
  if (fileSize < kEndSize) return LayoutResult::NotZip;
  const std::size_t tail =
      static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, 0xFFFF + kEndSize));
  const std::uint64_t tailStart = fileSize - tail;
  if (!ReadExactly(file, tailStart, buffer, tail)) return LayoutResult::Unreadable;

  // Prefer a record whose comment runs exactly to the end of the file; accept
  // trailing bytes after it only when no such record exists.
  std::size_t found = tail;
  for (std::size_t i = tail - kEndSize + 1; i-- > 0;) {
    if (Get32(buffer + i) != kEndSignature) continue;
    std::size_t end = i + kEndSize + Get16(buffer + i + 20);
    if (end == tail) {
      found = i;
      break;
    }
    if (end < tail && found == tail) found = i;
  }
  if (found == tail) return LayoutResult::NotZip;

  const unsigned char* end = buffer + found;
  const std::uint64_t endOffset = tailStart + found;
  std::uint32_t disk = Get16(end + 4);
  std::uint32_t directoryDisk = Get16(end + 6);
  layout.entries = Get16(end + 10);
  layout.size = Get32(end + 12);
  layout.offset = Get32(end + 16);
  std::uint64_t limit = endOffset;  // the directory must end before this

  unsigned char record[kZip64EndSize];
  if (endOffset >= kZip64LocatorSize &&
      ReadExactly(file, endOffset - kZip64LocatorSize, record, kZip64LocatorSize) &&
      Get32(record) == kZip64LocatorSignature) {
    const std::uint64_t recordOffset = Get64(record + 8);
    if (endOffset - kZip64LocatorSize < kZip64EndSize ||
        recordOffset > endOffset - kZip64LocatorSize - kZip64EndSize)
      return LayoutResult::Damaged;
    if (!ReadExactly(file, recordOffset, record, kZip64EndSize)) return LayoutResult::Unreadable;
    if (Get32(record) != kZip64EndSignature) return LayoutResult::Damaged;
    disk = Get32(record + 16);
    directoryDisk = Get32(record + 20);
    layout.entries = Get64(record + 32);
    layout.size = Get64(record + 40);
    layout.offset = Get64(record + 48);
    limit = recordOffset;
  }
  if (disk != 0 || directoryDisk != 0) return LayoutResult::Damaged;  // split archives
  if (layout.offset > limit || layout.size > limit - layout.offset) return LayoutResult::Damaged;
  return LayoutResult::Ok;
}

// Reads the central directory front to back through its own buffer.
class DirectoryReader {
 public:
  DirectoryReader(fs::InputFile& file, const DirectoryLayout& layout)
      : file_(file), buffer_(new unsigned char[kDirectoryBufferSize]), layout_(layout) {
    Rewind();
  }

  void Rewind() {
    position_ = layout_.offset;
    have_ = at_ = 0;
  }

  bool Read(void* out, std::size_t count) {
    auto* dest = static_cast<unsigned char*>(out);
    while (count > 0) {
      if (at_ == have_ && !Fill()) return false;
      std::size_t n = std::min(count, have_ - at_);
      std::copy(buffer_.get() + at_, buffer_.get() + at_ + n, dest);
      at_ += n;
      dest += n;
      count -= n;
    }
    return true;
  }

  bool Skip(std::size_t count) {
    while (count > 0) {
      if (at_ == have_ && !Fill()) return false;
      std::size_t n = std::min(count, have_ - at_);
      at_ += n;
      count -= n;
    }
    return true;
  }

 private:
  bool Fill() {
    const std::uint64_t end = layout_.offset + layout_.size;
    if (position_ >= end) return false;
    std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(kDirectoryBufferSize, end - position_));
    if (!ReadExactly(file_, position_, buffer_.get(), want)) return false;
    position_ += want;
    have_ = want;
    at_ = 0;
    return true;
  }

  fs::InputFile& file_;
  std::unique_ptr<unsigned char[]> buffer_;
  DirectoryLayout layout_;
  std::uint64_t position_ = 0;
  std::size_t have_ = 0;
  std::size_t at_ = 0;
};

struct CentralRecord {
  std::uint16_t madeBy = 0;
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint32_t crc = 0;
  std::uint32_t externalAttributes = 0;
  std::uint32_t diskStart = 0;
  std::uint64_t compressedSize = 0;
  std::uint64_t size = 0;
  std::uint64_t localOffset = 0;
  std::string name;
  std::string extra;  // reused between records
};

bool ReadCentralRecord(DirectoryReader& reader, CentralRecord& record) {
  unsigned char h[kCentralHeaderSize];
  if (!reader.Read(h, sizeof h) || Get32(h) != kCentralSignature) return false;
  record.madeBy = Get16(h + 4);
  record.flags = Get16(h + 8);
  record.method = Get16(h + 10);
  record.crc = Get32(h + 16);
  record.compressedSize = Get32(h + 20);
  record.size = Get32(h + 24);
  const std::size_t nameLength = Get16(h + 28);
  const std::size_t extraLength = Get16(h + 30);
  const std::size_t commentLength = Get16(h + 32);
  record.diskStart = Get16(h + 34);
  record.externalAttributes = Get32(h + 38);
  record.localOffset = Get32(h + 42);
  record.name.resize(nameLength);
  record.extra.resize(extraLength);
  if (!reader.Read(record.name.data(), nameLength) ||
      !reader.Read(record.extra.data(), extraLength) || !reader.Skip(commentLength))
    return false;

  // ZIP64 extra field: 64-bit values for exactly those fields that hold the
  // all-ones marker, in this order.
  const auto* p = reinterpret_cast<const unsigned char*>(record.extra.data());
  std::size_t left = extraLength;
  while (left >= 4) {
    const std::uint16_t id = Get16(p);
    const std::size_t length = std::min<std::size_t>(Get16(p + 2), left - 4);
    const unsigned char* field = p + 4;
    if (id == 0x0001) {
      std::size_t at = 0;
      auto take64 = [&](std::uint64_t& value) {
        if (value != 0xFFFFFFFFu || at + 8 > length) return;
        value = Get64(field + at);
        at += 8;
      };
      take64(record.size);
      take64(record.compressedSize);
      take64(record.localOffset);
      if (record.diskStart == 0xFFFF && at + 4 <= length) record.diskStart = Get32(field + at);
      break;
    }
    p += 4 + length;
    left -= 4 + length;
  }
  return true;
}

enum class RangeStatus : std::uint8_t { Ok, Damaged, Overlapping };

// Where an entry's local record and data lie in the archive.
struct EntryRange {
  std::uint64_t start = 0;      // local header
  std::uint64_t dataStart = 0;
  std::uint64_t end = 0;        // end of the compressed data
  std::uint16_t localFlags = 0;
  RangeStatus status = RangeStatus::Ok;
};

EntryRange LocateEntry(fs::InputFile& file, const CentralRecord& record,
                       std::uint64_t directoryOffset) {
  EntryRange range;
  range.status = RangeStatus::Damaged;
  unsigned char h[kLocalHeaderSize];
  if (record.diskStart != 0 || record.localOffset > directoryOffset ||
      directoryOffset - record.localOffset < kLocalHeaderSize ||
      !ReadExactly(file, record.localOffset, h, sizeof h) || Get32(h) != kLocalSignature)
    return range;
  range.start = record.localOffset;
  range.dataStart = range.start + kLocalHeaderSize + Get16(h + 26) + Get16(h + 28);
  range.localFlags = Get16(h + 6);
  if (range.dataStart > directoryOffset ||
      record.compressedSize > directoryOffset - range.dataStart)
    return range;
  range.end = range.dataStart + record.compressedSize;
  range.status = RangeStatus::Ok;
  return range;
}

// Marks every entry whose local record and data share bytes with another's:
// the construction that makes a few kilobytes expand without bound.
void MarkOverlaps(std::vector<EntryRange>& ranges) {
  std::vector<std::uint32_t> order;
  order.reserve(ranges.size());
  for (std::uint32_t i = 0; i < ranges.size(); ++i)
    if (ranges[i].status == RangeStatus::Ok) order.push_back(i);
  std::sort(order.begin(), order.end(),
            [&](std::uint32_t a, std::uint32_t b) { return ranges[a].start < ranges[b].start; });
  std::uint64_t reach = 0;  // furthest end so far
  std::uint32_t holder = 0;
  bool any = false;
  for (std::uint32_t i : order) {
    if (any && ranges[i].start < reach) {
      ranges[i].status = RangeStatus::Overlapping;
      ranges[holder].status = RangeStatus::Overlapping;
    }
    if (!any || ranges[i].end > reach) {
      reach = ranges[i].end;
      holder = i;
      any = true;
    }
  }
}

struct Failure {
  Problem problem;
  std::string detail;
};

class Extractor {
 public:
  Extractor(const Options& options, Listener& listener)
      : options_(options),
        listener_(listener),
        in_(new unsigned char[kBufferSize]),
        out_(new unsigned char[kBufferSize]) {}

  ~Extractor() {
    if (inflateReady_) inflateEnd(&stream_);
  }

  Summary Run(const std::string& archivePath, const std::string& targetFolder);

 private:
  void Report(Problem problem, std::string_view subject, std::string_view detail = {}) {
    ++summary_.problems;
    listener_.Report(problem, subject, detail);
  }
  bool MakeFolders(const std::string& path);
  bool MakeEntryFolders(const std::vector<std::string_view>& parts, std::size_t count,
                        std::string& folder);
  void ExtractEntry(const CentralRecord& record, const EntryRange& range);
  bool CopyStored(const CentralRecord& record, const EntryRange& range, fs::OutputFile* sink,
                  Failure& failure);
  bool CopyDeflated(const CentralRecord& record, const EntryRange& range, fs::OutputFile* sink,
                    Failure& failure);

  const Options& options_;
  Listener& listener_;
  std::unique_ptr<unsigned char[]> in_;
  std::unique_ptr<unsigned char[]> out_;
  z_stream stream_{};
  bool inflateReady_ = false;
  fs::InputFile archive_;
  std::string target_;       // internal form
  std::string lastFolder_;   // the folder last made for an entry, to skip repeats
  std::vector<std::string_view> parts_;
  std::string internalName_;
  std::string displayName_;
  Summary summary_;
};

Summary Extractor::Run(const std::string& archivePath, const std::string& targetFolder) {
  std::string archive;
  if (!fs::SystemPathToInternal(archivePath, archive) ||
      !fs::SystemPathToInternal(targetFolder, target_)) {
    Report(Problem::ArchiveUnreadable, archivePath, "path cannot be converted");
    return summary_;
  }
  while (target_.size() > 1 && fs::IsPathSeparator(target_.back())) target_.pop_back();
  if (!options_.testOnly && !MakeFolders(target_)) {
    Report(Problem::FolderFailed, targetFolder, fs::LastErrorText());
    return summary_;
  }
  if (!archive_.Open(archive)) {
    Report(Problem::ArchiveUnreadable, archivePath, fs::LastErrorText());
    return summary_;
  }
  DirectoryLayout layout;
  switch (FindLayout(archive_, in_.get(), layout)) {
    case LayoutResult::Ok: break;
    case LayoutResult::Unreadable:
      Report(Problem::ArchiveUnreadable, archivePath, fs::LastErrorText());
      return summary_;
    case LayoutResult::NotZip: Report(Problem::NotZip, archivePath); return summary_;
    case LayoutResult::Damaged:
      Report(Problem::ArchiveDamaged, archivePath, "central directory out of range");
      return summary_;
  }
  summary_.entries = layout.entries;

  // First pass: where every entry's data lies, to refuse shared data before
  // anything is written.
  DirectoryReader directory(archive_, layout);
  CentralRecord record;
  std::vector<EntryRange> ranges;
  while (ranges.size() < layout.entries && ranges.size() < 0xFFFFFFFFu &&
         ReadCentralRecord(directory, record))
    ranges.push_back(LocateEntry(archive_, record, layout.offset));
  if (ranges.size() < layout.entries)
    Report(Problem::ArchiveDamaged, archivePath,
           "central directory ends after " + std::to_string(ranges.size()) + " of " +
               std::to_string(layout.entries) + " entries");
  MarkOverlaps(ranges);

  directory.Rewind();
  for (const EntryRange& range : ranges) {
    if (!ReadCentralRecord(directory, record)) {
      Report(Problem::ArchiveUnreadable, archivePath, "central directory changed while reading");
      break;
    }
    ExtractEntry(record, range);
    if (summary_.stopped) break;
  }
  return summary_;
}

bool Extractor::MakeFolders(const std::string& path) {
  for (std::size_t i = 1; i < path.size(); ++i)
    if (fs::IsPathSeparator(path[i]) && !fs::IsPathSeparator(path[i - 1]) && path[i - 1] != ':')
      fs::MakeFolder(path.substr(0, i));
  return fs::MakeFolder(path);
}

// Makes target/parts[0]/.../parts[count-1] level by level and leaves its path
// in `folder`.
bool Extractor::MakeEntryFolders(const std::vector<std::string_view>& parts, std::size_t count,
                                 std::string& folder) {
  folder = target_;
  for (std::size_t i = 0; i < count; ++i) {
    folder += fs::PathSeparator();
    folder += parts[i];
  }
  if (count == 0 || folder == lastFolder_) return true;
  std::string level = target_;
  for (std::size_t i = 0; i < count; ++i) {
    level += fs::PathSeparator();
    level += parts[i];
    if (!fs::MakeFolder(level)) {
      lastFolder_.clear();
      return false;
    }
  }
  lastFolder_ = folder;
  return true;
}

void Extractor::ExtractEntry(const CentralRecord& record, const EntryRange& range) {
  const bool utf8 = (record.flags & kFlagUtf8) != 0;
  const bool converted = fs::EntryNameToInternal(record.name, utf8, internalName_);
  displayName_ = converted ? fs::InternalToDisplay(internalName_) : record.name;

  Entry entry;
  entry.storedName = record.name;
  entry.displayName = displayName_;
  entry.size = record.size;
  entry.compressedSize = record.compressedSize;
  const char last = record.name.empty() ? '\0' : record.name.back();
  entry.directory = last == '/' || last == '\\' ||
                    ((record.externalAttributes & 0x10) != 0 && record.size == 0);
  if (!listener_.BeforeEntry(entry)) {
    summary_.stopped = true;
    return;
  }

  const std::string_view name = displayName_;
  if (range.status == RangeStatus::Damaged) {
    Report(Problem::DamagedEntry, name, "local header or data outside the archive");
    return;
  }
  if (range.status == RangeStatus::Overlapping) {
    Report(Problem::OverlappingData, name);
    return;
  }
  if (!converted) {
    Report(Problem::UnsafeName, name, "name is not valid in its encoding");
    return;
  }
  const NameVerdict verdict =
      SplitEntryName(internalName_, fs::PlatformNameRules(), parts_);
  if (verdict == NameVerdict::Empty && entry.directory) {
    ++summary_.completed;  // the target folder itself
    return;
  }
  if (verdict != NameVerdict::Ok) {
    Report(Problem::UnsafeName, name, NameVerdictText(verdict));
    return;
  }
  if (((record.flags | range.localFlags) & (kFlagEncrypted | kFlagStrongEncryption)) != 0 ||
      record.method == kMethodAes) {
    listener_.EncryptedEntry(entry);
    Report(Problem::Encrypted, name);
    return;
  }
  if (((record.externalAttributes >> 16) & 0xF000) == 0xA000) {
    Report(Problem::SymbolicLink, name);
    return;
  }

  std::string folder;
  if (entry.directory) {
    if (!options_.testOnly && options_.keepFolderNames &&
        !MakeEntryFolders(parts_, parts_.size(), folder)) {
      Report(Problem::FolderFailed, name, fs::LastErrorText());
      return;
    }
    ++summary_.completed;
    return;
  }
  if (record.method != kMethodStored && record.method != kMethodDeflate) {
    Report(Problem::UnsupportedMethod, name, "method " + std::to_string(record.method));
    return;
  }

  fs::OutputFile file;
  std::string path;
  if (!options_.testOnly) {
    const std::size_t depth = options_.keepFolderNames ? parts_.size() - 1 : 0;
    if (!MakeEntryFolders(parts_, depth, folder)) {
      Report(Problem::FolderFailed, name, fs::LastErrorText());
      return;
    }
    path = folder;
    path += fs::PathSeparator();
    path += parts_.back();
    switch (fs::KindOf(path)) {
      case fs::Kind::Folder: Report(Problem::WriteFailed, name, "a folder of that name exists"); return;
      case fs::Kind::File:
        if (!listener_.MayReplace(entry, fs::InternalToDisplay(path))) {
          ++summary_.kept;
          return;
        }
        break;
      default: break;
    }
    if (!file.CreateIn(folder)) {
      Report(Problem::WriteFailed, name, fs::LastErrorText());
      return;
    }
  }

  Failure failure;
  fs::OutputFile* sink = options_.testOnly ? nullptr : &file;
  const bool ok = record.method == kMethodStored ? CopyStored(record, range, sink, failure)
                                                 : CopyDeflated(record, range, sink, failure);
  if (!ok) {
    file.Discard();
    Report(failure.problem, name, failure.detail);
    return;
  }
  if (sink != nullptr && !file.Commit(path)) {
    Report(Problem::WriteFailed, name, fs::LastErrorText());
    return;
  }
  ++summary_.completed;
}

bool Extractor::CopyStored(const CentralRecord& record, const EntryRange& range,
                           fs::OutputFile* sink, Failure& failure) {
  if (record.compressedSize != record.size) {
    failure = {Problem::SizeMismatch, "stored size differs from declared size"};
    return false;
  }
  std::uint64_t position = range.dataStart;
  std::uint64_t left = record.size;
  uLong crc = crc32(0, nullptr, 0);
  while (left > 0) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kBufferSize, left));
    const std::int64_t n = archive_.ReadAt(position, in_.get(), want);
    if (n <= 0) {
      failure = {Problem::DamagedEntry, n < 0 ? fs::LastErrorText() : "archive ends early"};
      return false;
    }
    const std::size_t got = static_cast<std::size_t>(n);
    crc = crc32(crc, in_.get(), static_cast<uInt>(got));
    if (sink != nullptr && !sink->Write(in_.get(), got)) {
      failure = {Problem::WriteFailed, fs::LastErrorText()};
      return false;
    }
    position += got;
    left -= got;
  }
  if (crc != record.crc) {
    failure = {Problem::CrcMismatch, {}};
    return false;
  }
  return true;
}

bool Extractor::CopyDeflated(const CentralRecord& record, const EntryRange& range,
                             fs::OutputFile* sink, Failure& failure) {
  if (!inflateReady_) {
    if (inflateInit2(&stream_, -MAX_WBITS) != Z_OK) {
      failure = {Problem::BadCompressedData, "out of memory"};
      return false;
    }
    inflateReady_ = true;
  } else {
    inflateReset(&stream_);
  }
  std::uint64_t position = range.dataStart;
  std::uint64_t inputLeft = record.compressedSize;
  std::uint64_t produced = 0;
  uLong crc = crc32(0, nullptr, 0);
  stream_.avail_in = 0;
  for (;;) {
    if (stream_.avail_in == 0 && inputLeft > 0) {
      const std::size_t want =
          static_cast<std::size_t>(std::min<std::uint64_t>(kBufferSize, inputLeft));
      const std::int64_t n = archive_.ReadAt(position, in_.get(), want);
      if (n <= 0) {
        failure = {Problem::DamagedEntry, n < 0 ? fs::LastErrorText() : "archive ends early"};
        return false;
      }
      stream_.next_in = in_.get();
      stream_.avail_in = static_cast<uInt>(n);
      position += static_cast<std::uint64_t>(n);
      inputLeft -= static_cast<std::uint64_t>(n);
    }
    // Room for one byte past the declared size at most: enough to notice an
    // entry that claims less than it holds, without inflating it further.
    const std::uint64_t left = record.size - produced;
    stream_.next_out = out_.get();
    stream_.avail_out = left >= kBufferSize ? kBufferSize : static_cast<uInt>(left + 1);
    const int rc = inflate(&stream_, Z_NO_FLUSH);
    const std::size_t got = static_cast<std::size_t>(stream_.next_out - out_.get());
    if (got > 0) {
      if (got > record.size - produced) {
        failure = {Problem::SizeMismatch, "data is larger than its declared size"};
        return false;
      }
      crc = crc32(crc, out_.get(), static_cast<uInt>(got));
      if (sink != nullptr && !sink->Write(out_.get(), got)) {
        failure = {Problem::WriteFailed, fs::LastErrorText()};
        return false;
      }
      produced += got;
    }
    if (rc == Z_STREAM_END) break;
    if (rc == Z_BUF_ERROR && stream_.avail_in == 0 && inputLeft == 0) {
      failure = {Problem::BadCompressedData, "compressed data ends early"};
      return false;
    }
    if (rc != Z_OK && rc != Z_BUF_ERROR) {
      failure = {Problem::BadCompressedData, stream_.msg != nullptr ? stream_.msg : ""};
      return false;
    }
  }
  if (produced != record.size) {
    failure = {Problem::SizeMismatch, "data is smaller than its declared size"};
    return false;
  }
  if (crc != record.crc) {
    failure = {Problem::CrcMismatch, {}};
    return false;
  }
  return true;
}

}  // namespace

const char* ProblemText(Problem problem) {
  switch (problem) {
    case Problem::ArchiveUnreadable: return "cannot read the archive";
    case Problem::NotZip: return "not a ZIP archive, or truncated";
    case Problem::ArchiveDamaged: return "damaged archive";
    case Problem::UnsafeName: return "unsafe name";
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

Summary Extract(const std::string& archivePath, const std::string& targetFolder,
                const Options& options, Listener& listener) {
  Extractor extractor(options, listener);
  return extractor.Run(archivePath, targetFolder);
}

}  // namespace zipreader
