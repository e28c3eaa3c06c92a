// The abbreviations after which smart punctuation ties the next word on
// with a no-break space ("Mr. Smith"): pandoc's own list.
#pragma once

#include <string_view>

// Whether `word` (its final '.' included) is one of them.
bool IsKnownAbbreviation(std::string_view word);
