// The folder each deck is unpacked into, and the lock that keeps two runs of
// the program from sharing it.
#pragma once

#include <string>

#include "common/ui_text.h"

// `programFolder` (ending with a separator) + "temp_orvindalmquessa".
std::string ScratchFolderIn(const std::string& programFolder);
// The lock file beside the scratch folder: its name + ".lock".
std::string ScratchLockFile(const std::string& scratchFolder);

// What the user is told when a deck's scratch folder cannot be removed.
UiText FolderNotRemovedText();
