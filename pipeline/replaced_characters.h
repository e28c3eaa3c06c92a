// The characters the conversion to the locale's character set replaced by
// "?", told once per deck (as iconv would not let them pass in silence).
#pragma once

#include "common/user_interface.h"

// Tells through `ui` how many characters were replaced on this thread since
// the last call; true when there were any.
bool TellReplacedCharacters(UserInterface& ui);
