// Scratch folders and file helpers shared by the archiver library tests.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace ziptest {

// A fresh folder under the system's temporary folder, removed with its
// contents at the end of the test.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& relative) const { return (path_ / relative).string(); }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// Every regular file below `root` by its relative path ("a/b.txt"), with its
// content; folders as "a/" with an empty value. Symbolic links show up as
// "name@" so that a test can see one was made.
std::map<std::string, std::string> Tree(const std::filesystem::path& root);

}  // namespace ziptest
