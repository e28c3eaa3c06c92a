/*
 * Chooses the archiver library for a deck and hands the unpacking to its route. The choice is made
 * anew on each call, by looking for the 7-zip32.dll file in three folders; nothing is loaded to
 * find out.
 */
#include "archive/unit_archive.h"

#include <string_view>

#include "archive/archivers.h"
#include "platform/platform.h"

namespace {

// Compared as unsigned, so that bytes from 0x80 up, as in Japanese names, are not taken for blanks
// where char is signed.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

Status ExtractArchive(const std::string& archivePath, const std::string& folder, UserInterface& ui,
                      platform::FileSystem& files) {
  // Trimming serves this test only; the route gets both paths as they came.
  if (Trimmed(archivePath).empty() || Trimmed(folder).empty()) return Status::Ok();
  const Archiver& archiver = SevenZipPresent(files) ? SevenZipArchiver() : UnzipArchiver();
  return archiver.extract(archivePath, folder, ui, files);
}

bool SevenZipPresent(platform::FileSystem& files) {
  return SevenZipPresentIn(platform::ProgramFolder(), WindowsFolder(), SystemFolder(), files);
}

bool SevenZipPresentIn(const std::string& programFolder, const std::string& windowsFolder,
                       const std::string& systemFolder, platform::FileSystem& files) {
  const std::string name(SevenZipArchiver().name);
  // Folder and name are joined as they are, hence the trailing separators; the first hit ends the
  // search.
  return files.FileExists(UserPath(programFolder + name)) ||
         files.FileExists(UserPath(windowsFolder + name)) ||
         files.FileExists(UserPath(systemFolder + name));
}

std::string WindowsFolder() {
  return platform::WithTrailingSeparator(platform::WindowsDirectory());
}

std::string SystemFolder() { return platform::WithTrailingSeparator(platform::SystemDirectory()); }
