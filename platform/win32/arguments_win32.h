// The command-line arguments of the Windows program.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/user_path.h"

namespace platform::win32 {

// Arguments 1..n. One whose text the ANSI code page holds exactly is taken
// in that form, byte for byte as the ANSI command line gives it; any other
// is taken from the UTF-16 command line, as UTF-8, so that it still names
// the file the user dropped.
std::vector<UserPath> CommandLineArguments();

// The program's own folder, without its trailing separator, when the ANSI
// code page cannot name the program's path exactly (the program then cannot
// name its scratch folder or libraries), as UTF-8.
std::optional<std::string> ProgramFolderOutsideCodePage();

}  // namespace platform::win32
