// Feeds arbitrary bytes to the ZIP reader as an archive file and extracts it
// into a fresh folder, which is removed afterwards. Set TMPDIR to a memory
// file system (/dev/shm) for speed.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz_files.h"
#include "zipreader/zip_reader.h"

namespace {

class Quiet : public zipreader::Listener {
 public:
  void Report(zipreader::Problem, std::string_view, std::string_view) override {}
};

const std::filesystem::path& Base() { return FuzzFolder("zipfuzz"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string archive = (Base() / "input.zip").string();
  const std::filesystem::path folder = Base() / "out";
  WriteFile(archive, std::string(reinterpret_cast<const char*>(data), size));

  Quiet quiet;
  zipreader::Extract(archive, folder.string(), {}, quiet);

  // Whatever was written must stay inside the folder.
  for (const auto& item : std::filesystem::directory_iterator(Base())) {
    const auto name = item.path().filename();
    if (name != "input.zip" && name != "out") abort();
  }
  std::filesystem::remove_all(folder);
  return 0;
}
