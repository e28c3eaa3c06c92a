// Character-aware search in the system code page: a match never starts on
// the second byte of a double-byte character. Character boundaries are found
// by walking from the start of `text`.
#pragma once

#include <cstddef>
#include <string_view>

// Position of the first match of `sub` in `text`, or std::string_view::npos.
std::size_t FindCharAware(std::string_view text, std::string_view sub);
