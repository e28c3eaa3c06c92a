// What -h and -V print: the program's own UTF-8 text, to be converted to
// the terminal's code page.
#pragma once

#include <string>

// A short usage in English and Japanese, with the exit statuses.
std::string HelpText(const std::string& programName);
// "Orvindalmquessa " and the version, one line.
std::string VersionText();
