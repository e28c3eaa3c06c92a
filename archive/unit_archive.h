// Unpacking a deck through one of the two archiver libraries.
#pragma once

#include <string>

#include "common/user_interface.h"
#include "platform/platform.h"

// Unpacks `archivePath` into `folder` through 7-zip32.dll when it lies in
// one of the search folders, otherwise through UNZIP32.DLL. Does nothing
// when either path is empty once trimmed of bytes up to the space.
// Archiver reports that mention an error are shown through `ui`; every
// look at the file system goes through `files`. Fails as the library's route
// fails.
Status ExtractArchive(const std::string& archivePath, const std::string& folder, UserInterface& ui,
                      platform::FileSystem& files);

// True when a file named 7-zip32.dll lies in the program, Windows or system folder.
bool SevenZipPresent(platform::FileSystem& files);
// The same over given folders (each ending with a separator).
bool SevenZipPresentIn(const std::string& programFolder, const std::string& windowsFolder,
                       const std::string& systemFolder, platform::FileSystem& files);

// The Windows and system folders, each ending with a separator.
std::string WindowsFolder();
std::string SystemFolder();
