// Moved to platform/posix/command/; kept until every includer names the new
// place.
#pragma once

#include "platform/posix/command/terminal_posix.h"
