#include "archive/unit_archive.h"

#include <string_view>

#include "common/program_paths.h"
#include "platform/platform.h"

namespace {

constexpr const char* kSevenZipName = "7-zip32.dll";

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

void ExtractArchive(const std::string& archivePath, const std::string& folder) {
  if (Trimmed(archivePath).empty() || Trimmed(folder).empty()) return;
  if (SevenZipPresent())
    SevenZipExtract(archivePath, folder);
  else
    UnzipExtract(archivePath, folder);
}

bool SevenZipPresent() {
  return SevenZipPresentIn(ProgramFolder(), WindowsFolder(), SystemFolder());
}

bool SevenZipPresentIn(const std::string& programFolder, const std::string& windowsFolder,
                       const std::string& systemFolder) {
  return platform::FileExists(programFolder + kSevenZipName) ||
         platform::FileExists(windowsFolder + kSevenZipName) ||
         platform::FileExists(systemFolder + kSevenZipName);
}

std::string WithTrailingSeparator(std::string folder) {
  if (folder.empty() || folder.back() != platform::PathSeparator())
    folder += platform::PathSeparator();
  return folder;
}

std::string WindowsFolder() { return WithTrailingSeparator(platform::WindowsDirectory()); }

std::string SystemFolder() { return WithTrailingSeparator(platform::SystemDirectory()); }
