#include "common/program_paths.h"

#include "platform/platform.h"

namespace {

// Index just past the last separator that is a character of its own, or 0.
std::size_t FolderEnd(std::string_view path) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(path[i]);
    if (platform::IsLeadByte(b) && i + 1 < path.size()) {
      ++i;  // the second byte of a double-byte character is never a separator
      continue;
    }
    if (platform::IsPathSeparator(path[i])) end = i + 1;
  }
  return end;
}

}  // namespace

std::string ProgramFolderOf(std::string_view executablePath) {
  return std::string(executablePath.substr(0, FolderEnd(executablePath)));
}

std::string ApplicationTitleOf(std::string_view executablePath) {
  std::string name = platform::OemToSystem(executablePath.substr(FolderEnd(executablePath)));
  name = name.substr(0, name.find('.'));
  if (name.size() <= 1) return name;
  return name.substr(0, 1) + platform::LowerCase(std::string_view(name).substr(1));
}

std::string ProgramFolder() { return ProgramFolderOf(platform::ExecutablePath()); }

std::string ApplicationTitle() { return ApplicationTitleOf(platform::ExecutablePath()); }

std::string ScratchFolder() { return ProgramFolder() + "temp_orvindalmquessa"; }
