// Files of the fuzzers that work on disk: a private folder made once per
// run, and whole files written or the run aborted.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// A folder of the fuzzer's own below the system's temporary folder,
// "PREFIX-XXXXXX", made at the first call.
inline const std::filesystem::path& FuzzFolder(const char* prefix) {
  static const std::filesystem::path base = [prefix] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  return base;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
    std::abort();
  std::fclose(file);
}
