// Unpacking through 7-zip32.dll: one text command, one report.
#pragma once

#include <string>

#include "common/status.h"
#include "common/user_interface.h"

// Loads the library, runs the extract command, shows the report when it
// mentions an error, and releases the library. A failure (kOther) when the
// library is missing or fails; it then stays loaded.
Status SevenZipExtract(const std::string& archivePath, const std::string& folder,
                       UserInterface& ui);
// x "archive" -o"folder"
std::string SevenZipCommand(const std::string& archivePath, const std::string& folder);
// True when the report holds "error", ASCII letters compared without case.
bool ReportMentionsError(const std::string& report);
