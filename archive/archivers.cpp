#include "archive/archivers.h"

#include "archive/seven_zip_route.h"
#include "archive/unzip_route.h"

namespace {

// 7-zip32.dll looks at no file of its own before it is loaded.
Status SevenZipRoute(const std::string& archivePath, const std::string& folder, UserInterface& ui,
                     platform::FileSystem&) {
  return SevenZipExtract(archivePath, folder, ui);
}

constexpr Archiver kArchivers[] = {
    {"7-zip32.dll", "SevenZip", SevenZipRoute},
    {"UNZIP32.DLL", "Wiz_SingleEntryUnzip", UnzipExtract},
};

}  // namespace

std::span<const Archiver> Archivers() { return kArchivers; }
const Archiver& SevenZipArchiver() { return kArchivers[0]; }
const Archiver& UnzipArchiver() { return kArchivers[1]; }
