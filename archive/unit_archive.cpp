#include "archive/unit_archive.h"

#include <string_view>

#include "archive/seven_zip_route.h"
#include "archive/unzip_route.h"
#include "platform/platform.h"

namespace {

constexpr const char* kSevenZipName = "7-zip32.dll";

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

void ExtractArchive(const std::string& archivePath, const std::string& folder, UserInterface& ui) {
  if (Trimmed(archivePath).empty() || Trimmed(folder).empty()) return;
  if (SevenZipPresent())
    SevenZipExtract(archivePath, folder, ui);
  else
    UnzipExtract(archivePath, folder, ui);
}

bool SevenZipPresent() {
  return SevenZipPresentIn(platform::ProgramFolder(), WindowsFolder(), SystemFolder());
}

bool SevenZipPresentIn(const std::string& programFolder, const std::string& windowsFolder,
                       const std::string& systemFolder) {
  return platform::FileExists(UserPath(programFolder + kSevenZipName)) ||
         platform::FileExists(UserPath(windowsFolder + kSevenZipName)) ||
         platform::FileExists(UserPath(systemFolder + kSevenZipName));
}

std::string WindowsFolder() { return platform::WithTrailingSeparator(platform::WindowsDirectory()); }

std::string SystemFolder() { return platform::WithTrailingSeparator(platform::SystemDirectory()); }
