// Differential fuzzing of the ZIP reader against libarchive, a reader
// written apart from ours, on archives built from the fuzzer's bytes
// (fuzzed_zip.h). For every archive that both read without any error, the
// same files must come out with the same bytes, and the same folders. Our
// warnings do not set an archive aside: reading what other readers read is
// their point.
//
// Known, deliberate differences:
// - data between the central directory and its end record (our warning):
//   libarchive looks for the directory where it would start if it ran up
//   to the end record and reads from there, often nothing, without an
//   error. Such archives are set aside.
// - a folder by its Unix mode alone: libarchive makes a folder, ours, like
//   Info-ZIP's unzip and Python's zipfile, goes by the name and writes a
//   file. Set aside too.
// - a name ending in "\" made on Unix: libarchive writes a file, ours takes
//   "\" for a separator on every platform. Compared as ours reads it.
//
// Our reader extracts into a fresh folder (set TMPDIR to a memory file
// system, /dev/shm, for speed); libarchive reads the bytes from memory. An
// archive on which they differ is left as differing.zip in the current
// folder.
#include <archive.h>
#include <archive_entry.h>
#include <stdlib.h>

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_files.h"
#include "fuzzed_zip.h"
#include "zipreader/zip_reader.h"

namespace {

namespace fs = std::filesystem;

// What one reader produced: files with their bytes, and folders.
struct Contents {
  bool clean = true;  // read without any error, and not set aside
  std::map<std::string, std::string> files;
  std::set<std::string> folders;
};

class Outcome : public zipreader::Listener {
 public:
  void Report(zipreader::Problem, std::string_view, std::string_view) override { ++problems; }
  void Warn(zipreader::Warning warning, std::string_view) override {
    if (warning == zipreader::Warning::DirectoryGap) comparable = false;
  }
  int problems = 0;
  bool comparable = true;
};

const std::filesystem::path& Base() { return FuzzFolder("zipdiff"); }

Contents Ours(const std::string& zip) {
  const std::string archive = (Base() / "input.zip").string();
  const fs::path folder = Base() / "out";
  WriteFile(archive, zip);

  Outcome outcome;
  zipreader::Extract(archive, folder.string(), {}, outcome);
  Contents ours;
  ours.clean = outcome.problems == 0 && outcome.comparable;
  std::error_code missing;  // no folder when the archive could not be opened
  for (const auto& item : fs::recursive_directory_iterator(folder, missing)) {
    const std::string name = item.path().lexically_relative(folder).generic_string();
    if (item.is_directory()) {
      ours.folders.insert(name);
    } else {
      std::ifstream in(item.path(), std::ios::binary);
      ours.files[name].assign(std::istreambuf_iterator<char>(in), {});
    }
  }
  fs::remove_all(folder);
  return ours;
}

// A stored name as the path below the target folder that our reader makes
// of it: "/" and "\" both separate, empty and "." parts drop out. False for
// a ".." part, which ours refuses.
bool PathBelowTarget(std::string_view name, std::string& path) {
  path.clear();
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    start = end + 1;
    if (part == "..") return false;
    if (part.empty() || part == ".") continue;
    if (!path.empty()) path += '/';
    path += part;
  }
  return true;
}

// Adds the folders above `path` to `folders`, and `path` itself if `itself`.
void AddFolders(std::set<std::string>& folders, const std::string& path, bool itself) {
  for (std::size_t slash = path.find('/'); slash != std::string::npos;
       slash = path.find('/', slash + 1))
    folders.insert(path.substr(0, slash));
  if (itself && !path.empty()) folders.insert(path);
}

bool ReadData(archive* reader, std::string& bytes) {
  char buffer[64 * 1024];
  for (;;) {
    const la_ssize_t n = archive_read_data(reader, buffer, sizeof buffer);
    if (n < 0) return false;  // ARCHIVE_WARN too: a bad CRC is only a warning there
    if (n == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

bool EndsWithSeparator(std::string_view name) {
  return name.ends_with('/') || name.ends_with('\\');
}

Contents Theirs(const std::string& zip) {
  Contents theirs;
  archive* reader = archive_read_new();
  archive_read_support_format_zip_seekable(reader);
  if (archive_read_open_memory(reader, zip.data(), zip.size()) != ARCHIVE_OK) theirs.clean = false;
  std::string path;
  while (theirs.clean) {
    archive_entry* entry = nullptr;
    const int rc = archive_read_next_header(reader, &entry);
    if (rc == ARCHIVE_EOF) break;
    const char* name = rc == ARCHIVE_OK ? archive_entry_pathname(entry) : nullptr;
    const auto type = name != nullptr ? archive_entry_filetype(entry) : 0;
    if (name == nullptr || !PathBelowTarget(name, path)) {
      theirs.clean = false;
    } else if (type == AE_IFDIR || EndsWithSeparator(name)) {
      AddFolders(theirs.folders, path, true);
    } else if (type == AE_IFREG && !path.empty()) {
      std::string& bytes = theirs.files[path];
      bytes.clear();
      theirs.clean = ReadData(reader, bytes);
      AddFolders(theirs.folders, path, false);
    } else {
      theirs.clean = false;  // links and devices, which ours refuses
    }
  }
  archive_read_free(reader);
  return theirs;
}

// A folder for libarchive where ours wrote a file: one by its Unix mode
// alone (libarchive adds the "/" to its name).
bool FolderByModeAlone(const Contents& ours, const Contents& theirs) {
  for (const std::string& folder : theirs.folders)
    if (ours.files.contains(folder)) return true;
  return false;
}

void Differ(const std::string& zip, const Contents& ours, const Contents& theirs) {
  WriteFile("differing.zip", zip);
  std::fprintf(stderr, "readers differ on differing.zip\n");
  for (const auto& [name, bytes] : ours.files)
    std::fprintf(stderr, "  ours:   %s (%zu bytes)\n", name.c_str(), bytes.size());
  for (const auto& [name, bytes] : theirs.files)
    std::fprintf(stderr, "  theirs: %s (%zu bytes)\n", name.c_str(), bytes.size());
  for (const std::string& name : ours.folders)
    std::fprintf(stderr, "  ours:   %s/\n", name.c_str());
  for (const std::string& name : theirs.folders)
    std::fprintf(stderr, "  theirs: %s/\n", name.c_str());
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // libarchive turns names flagged as UTF-8 into the locale's character
  // set; ours takes the bytes as they are, as a UTF-8 locale does.
  std::setlocale(LC_CTYPE, "C.UTF-8");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string zip = FuzzedZip(data, size);
  const Contents ours = Ours(zip);
  if (!ours.clean) return 0;
  const Contents theirs = Theirs(zip);
  if (!theirs.clean || FolderByModeAlone(ours, theirs)) return 0;
  if (ours.files != theirs.files || ours.folders != theirs.folders) Differ(zip, ours, theirs);
  return 0;
}
