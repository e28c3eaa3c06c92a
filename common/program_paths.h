// Paths and names derived from the running executable.
#pragma once

#include <string>
#include <string_view>

// Folder part of `executablePath`, up to and including the last separator
// that is a character of its own (not the second byte of a double-byte one).
std::string ProgramFolderOf(std::string_view executablePath);
// Application title: the file name from the OEM code page, cut at its first
// ".", lower case from its second byte on.
std::string ApplicationTitleOf(std::string_view executablePath);

// The same for the running executable.
std::string ProgramFolder();
std::string ApplicationTitle();
// ProgramFolder() + "temp_orvindalmquessa".
std::string ScratchFolder();
