// Extracts a ZIP archive below a folder: stored and deflate entries, data
// descriptors, ZIP64, CRC-32 checked. Memory stays within fixed buffers plus
// a small record per entry, whatever the size of the entries.
//
// An entry whose name is free is created under that name at once (on
// Linux) and removed again when its size or CRC turns out wrong. In place of
// an existing file it is written without a name (O_TMPFILE) and linked once
// verified; where the file system has no unnamed files, and on Windows, it
// is written under a hidden temporary name in its folder and renamed into
// place once verified. Either way a damaged entry never leaves a partial
// file behind. A problem with one entry is reported and the next entry is
// extracted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zipreader {

enum class Problem {
  ArchiveUnreadable,  // cannot open or read the archive file
  NotZip,             // no end-of-central-directory record: not a ZIP, or truncated
  ArchiveDamaged,     // central directory out of range or malformed
  UnsafeName,         // name leaves the target folder or is not a plain file name
  NameMismatch,       // the local header holds another name than the central directory
  DuplicateName,      // lands on the same file as an earlier entry (which stays)
  OverlappingData,    // shares its data with another entry (zip-bomb construction)
  Encrypted,          // encrypted entries are never extracted
  SymbolicLink,       // links are never created
  UnsupportedMethod,  // compression method other than stored or deflate
  DamagedEntry,       // local header missing or data outside the archive
  BadCompressedData,  // the deflate stream is broken or ends early
  SizeMismatch,       // more or fewer bytes than the declared size
  CrcMismatch,
  FolderFailed,  // a folder could not be created
  WriteFailed,   // the file could not be written or renamed
};

// Short reason text for a problem, without the entry name.
const char* ProblemText(Problem problem);

// What the reader reads although it departs from the format, as the common
// ZIP readers do, and says so.
enum class Warning {
  EntryCountDiffers,  // the end record's entry count is not what the directory holds
  CommentCut,         // the archive comment runs past the end of the file
  DataBeforeArchive,  // bytes before the archive (a self-extractor): offsets corrected
  DirectoryGap,       // bytes between the central directory and the end records
};

// Short text for a warning; never holds the word "error".
const char* WarningText(Warning warning);

struct Entry {
  std::string_view storedName;   // bytes as stored in the archive
  std::string_view displayName;  // the name in the system code page, for reports
  std::uint64_t size = 0;
  std::uint64_t compressedSize = 0;
  bool directory = false;
};

// Receives what happens during an extraction. Calls come synchronously from
// Extract on the calling thread.
class Listener {
 public:
  virtual ~Listener() = default;
  // Before each entry is looked at; false stops the extraction there.
  virtual bool BeforeEntry(const Entry&) { return true; }
  // An encrypted entry was met; it is reported and skipped afterwards.
  virtual void EncryptedEntry(const Entry&) {}
  // The file `path` (display form) that the entry would replace exists;
  // false keeps it and skips the entry.
  virtual bool MayReplace(const Entry&, const std::string& /*path*/) { return true; }
  // `subject` is the entry's display name, or the archive path (or target
  // folder) for problems of the whole run; `detail` is empty or says more,
  // often the system's error text.
  virtual void Report(Problem, std::string_view subject, std::string_view detail) = 0;
  // A warning about the whole archive; `detail` holds only numbers, so that
  // nothing from the archive or its path can put "error" into it.
  virtual void Warn(Warning, std::string_view /*detail*/) {}
};

struct Options {
  bool keepFolderNames = true;  // false: every file lands directly in the target folder
  bool testOnly = false;        // read and verify, write nothing
};

struct Summary {
  std::uint64_t entries = 0;    // entries in the central directory
  std::uint64_t completed = 0;  // written (or verified, when testing) without a problem
  std::uint64_t problems = 0;   // Report calls
  std::uint64_t warnings = 0;   // Warn calls
  std::uint64_t kept = 0;       // existing files kept because MayReplace said so
  bool stopped = false;         // BeforeEntry asked to stop
};

// `archivePath` and `targetFolder` are in the system code page. The target
// folder is created with its parents unless testing.
Summary Extract(const std::string& archivePath, const std::string& targetFolder,
                const Options& options, Listener& listener);

}  // namespace zipreader
