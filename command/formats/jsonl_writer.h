// A deck's slides as JSON Lines: one object per slide, one line each.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "notes/slide_record.h"

// Each line: {"deck":…,"slide":…,"title":…,"section":…,"hidden":…,"notes":…}
// and LF, keys in that order, UTF-8 unescaped. `deckPath` is the deck as the
// user named it. Bytes that are no UTF-8 (a file name in another encoding)
// become U+FFFD. Notes that are missing (a linked part that is not there)
// are null.
std::string JsonLines(std::string_view deckPath, const std::vector<SlideRecord>& slides);
