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

void ExtractArchive(const std::string& archivePath, const std::string& folder, UserInterface& ui,
                    platform::FileSystem& files) {
  if (Trimmed(archivePath).empty() || Trimmed(folder).empty()) return;
  if (SevenZipPresent(files))
    SevenZipExtract(archivePath, folder, ui);
  else
    UnzipExtract(archivePath, folder, ui, files);
}

bool SevenZipPresent(platform::FileSystem& files) {
  return SevenZipPresentIn(platform::ProgramFolder(), WindowsFolder(), SystemFolder(), files);
}

bool SevenZipPresentIn(const std::string& programFolder, const std::string& windowsFolder,
                       const std::string& systemFolder, platform::FileSystem& files) {
  return files.FileExists(UserPath(programFolder + kSevenZipName)) ||
         files.FileExists(UserPath(windowsFolder + kSevenZipName)) ||
         files.FileExists(UserPath(systemFolder + kSevenZipName));
}

std::string WindowsFolder() {
  return platform::WithTrailingSeparator(platform::WindowsDirectory());
}

std::string SystemFolder() { return platform::WithTrailingSeparator(platform::SystemDirectory()); }
