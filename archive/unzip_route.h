// Unpacking through UNZIP32.DLL: one call with option and callback records.
#pragma once

#include <string>

#include "common/status.h"
#include "common/user_interface.h"
#include "platform/platform.h"

// Loads the library, creates `folder` through `files`, unpacks the whole
// archive into it (printed texts that mention "error" are shown), and
// releases the library.
// A failure (kOther) when the library or its entry point is missing; the
// library then stays loaded.
Status UnzipExtract(const std::string& archivePath, const std::string& folder, UserInterface& ui,
                    platform::FileSystem& files);
