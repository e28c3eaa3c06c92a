// What -h and -V print.
#pragma once

#include <string>

#include "common/ui_text.h"

// A short usage with the switches and the exit statuses, in the user's
// language once shown.
UiText HelpText(const std::string& programName);
// "Orvindalmquessa " and the version, one line.
std::string VersionText();
