// Feeds arbitrary bytes to the reader of single entries as an archive file,
// and holds it to the extraction of the same bytes: every file the
// extraction writes reads back with the same bytes, and a deck's part names
// that it does not write read as absent. Set TMPDIR to a memory file system
// (/dev/shm) for speed.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "fuzz_files.h"
#include "zipreader/archive_parts.h"
#include "zipreader/zip_reader.h"

namespace {

namespace fs = std::filesystem;

class Quiet : public zipreader::Listener {
 public:
  void Report(zipreader::Problem, std::string_view, std::string_view) override {}
};

const std::filesystem::path& Base() { return FuzzFolder("partsfuzz"); }

// What the extraction wrote: files by their path below the folder.
std::map<std::string, std::string> Written(const fs::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code missing;
  for (const auto& item : fs::recursive_directory_iterator(folder, missing)) {
    if (!item.is_regular_file()) continue;
    std::ifstream in(item.path(), std::ios::binary);
    files[item.path().lexically_relative(folder).generic_string()].assign(
        std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

const char* const kDeckNames[] = {
    "ppt/slides/_rels/slide1.xml.rels",
    "ppt/notesSlides/notesSlide1.xml",
    "[Content_Types].xml",
    "a",
    "a/b",
    "ppt",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string archive = (Base() / "input.zip").string();
  const fs::path folder = Base() / "out";
  WriteFile(archive, std::string(reinterpret_cast<const char*>(data), size));

  Quiet quiet;
  zipreader::Extract(archive, folder.string(), {}, quiet);
  const std::map<std::string, std::string> written = Written(folder);
  fs::remove_all(folder);

  const std::unique_ptr<zipreader::ArchiveParts> parts =
      zipreader::ArchiveParts::Open(archive, quiet);
  if (!parts) {
    if (!written.empty()) abort();  // the extraction found a directory
    return 0;
  }
  std::string content;
  for (const auto& [name, bytes] : written)
    if (!parts->Read(name, content) || content != bytes) abort();
  for (const char* name : kDeckNames)
    if (!written.contains(name) && parts->Read(name, content)) abort();
  return 0;
}
