// The archiver libraries a deck can be unpacked through, one row each: the
// library's file name (as the program loads it and --archiver takes it),
// the function its route calls, and the route.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/status.h"
#include "common/user_interface.h"
#include "platform/platform.h"

struct Archiver {
  std::string_view name;   // the library's file name, "7-zip32.dll"
  const char* entryPoint;  // "SevenZip"
  // Unpacks `archivePath` into `folder`: loads the library, calls it, shows
  // its reports through `ui`; a failure when it cannot unpack at all.
  Status (*extract)(const std::string& archivePath, const std::string& folder, UserInterface& ui,
                    platform::FileSystem& files);
};

// Every archiver, 7-zip32.dll first.
std::span<const Archiver> Archivers();
// The rows by name, for the Windows program's own choice.
const Archiver& SevenZipArchiver();
const Archiver& UnzipArchiver();
