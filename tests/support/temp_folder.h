// A fresh folder under the system's temporary folder, removed afterwards,
// with helpers to lay out small file trees.
#pragma once

#include <string>

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's path, ending with "/".
  const std::string& path() const { return path_; }
  // Writes `content` to path() + relative, creating parent folders.
  std::string Write(const std::string& relative, const std::string& content) const;

 private:
  std::string path_;
};

std::string ReadWholeFile(const std::string& path);
