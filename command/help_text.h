// What -h and -V print, and the usage hints on standard error.
#pragma once

#include <string>

#include "common/ui_text.h"

namespace command {

// A short usage with the switches and the exit statuses, in the user's
// language once shown.
UiText HelpText(const std::string& programName);
// The line that follows a refused switch: where to read more.
UiText HelpHint(const std::string& programName);
// For a command line without decks: the usage line and the hint.
UiText UsageHint(const std::string& programName);
// "Orvindalmquessa " and the version, one line.
std::string VersionText();

}  // namespace command
