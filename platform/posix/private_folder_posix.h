// A folder of the user's own for the scratch folder, when the program's
// folder is not the user's to write (a system-wide install).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace platform::posix {

// The folders to try, in order, each ending with "/": "orvindalmquessa/"
// under `runtimeDir` ($XDG_RUNTIME_DIR), then "orvindalmquessa-UID/" under
// `temporaryDir` ($TMPDIR, else /tmp). A folder that is unset, empty or not
// absolute is passed over, as the base-directory rules ask.
std::vector<std::string> PrivateFolderCandidates(const char* runtimeDir, const char* temporaryDir,
                                                 uid_t user);

// Makes `folder` with mode 0700 unless something already has its name. True
// when it then is a folder (not a symbolic link) of the effective user's with
// mode 0700: one that another user made, or may enter, is not trusted.
bool IsOrMadePrivateFolder(const std::string& folder);

}  // namespace platform::posix
