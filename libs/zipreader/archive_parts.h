// Reads single entries of an archive into memory by name, without writing
// anything: the directory is read once when the archive is opened, and each
// entry asked for is then read from its place in the file, inflated and
// checked. Memory is the directory's names, the reader's fixed buffers and
// the entry being read; never the whole archive.
//
// The entry read as "a/b.xml" is the one that Extract (folder names kept)
// would write as target/a/b.xml on this platform, under the same rules: the
// same name checks and conversion, the first entry for a file keeps it
// (later ones are refused), encrypted entries, links, other methods, shared
// data, local names that differ and damaged records are refused, and every
// entry read has its size and CRC checked. An entry Extract would refuse is
// not read. Entries not asked for are looked at no further than their
// records, but for one that only a crafted archive has: a file standing
// where a later entry needs a folder, whose data is checked (not kept) to
// know whether the extraction would have written it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "zipreader/zip_reader.h"

namespace zipreader {

class ArchiveParts {
 public:
  // Opens `archivePath` (system code page) and reads its directory. Null
  // when the archive cannot be read at all; `listener` has then been told
  // why (ArchiveUnreadable, NotZip or ArchiveDamaged, about `archivePath`).
  // Warnings, and a directory that breaks off (the entries before the
  // break are still read), are told as well. `listener` must outlive the
  // object: Read tells it too.
  static std::unique_ptr<ArchiveParts> Open(const std::string& archivePath, Listener& listener);
  // Open for an archive held in memory, `size` bytes at `data`, read in
  // place: they stay alive and unchanged as long as the object. `name`
  // stands for the archive's path in what the listener is told.
  static std::unique_ptr<ArchiveParts> OpenMemory(const void* data, std::uint64_t size,
                                                  const std::string& name, Listener& listener);
  ~ArchiveParts();
  ArchiveParts(const ArchiveParts&) = delete;
  ArchiveParts& operator=(const ArchiveParts&) = delete;

  // The content of the file `name` ("/" between folders, in the form the
  // platform's entry names take: bytes on POSIX, UTF-8 on Windows). False
  // when no entry would be written as it, or when the entry that would is
  // refused or its data fails a check: the listener is then told, about
  // the entry, once per entry however often it is asked for, with every
  // later entry for the same file (refused as a duplicate).
  bool Read(std::string_view name, std::string& content);
  // Read, but a large entry is read piece by piece and `enough` is asked
  // after each piece, with all of it read so far, whether that will do; its
  // reading stops as soon as it answers true (DataCopier::CopyToMemoryUntil).
  // `content` is then the entry's beginning, whose size and CRC go
  // unchecked, as those of an entry not read at all. A failure before the
  // stop is told as in Read.
  bool ReadUntil(std::string_view name, std::string& content,
                 const std::function<bool(std::string_view soFar)>& enough);
  // The size the directory gives the entry that Read(name) would read; 0
  // where there is none.
  std::uint64_t DeclaredSize(std::string_view name) const;

 private:
  struct State;
  explicit ArchiveParts(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace zipreader
