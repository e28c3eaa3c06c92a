// Turns a stored entry name into the folder parts below the target folder,
// refusing every name that could land outside it or that the platform's file
// system would read as something other than a plain name.
#pragma once

#include <string_view>
#include <vector>

#include "zipreader/file_system.h"

namespace zipreader {

enum class NameVerdict {
  Ok,
  Empty,               // nothing left once empty and "." parts are dropped
  Absolute,            // leading separator (root, UNC, \\?\) or a drive letter
  ParentReference,     // a ".." part
  BadCharacter,        // NUL anywhere; on Windows also control characters, <>"|?* and ':'
  TrailingDotOrSpace,  // Windows drops them, so "a." would become "a" and ".. " ".."
  ReservedDevice,  // Windows device names such as CON, NUL, COM1, LPT1, with or without extension
};

// Splits `name` (internal form) on both "/" and "\", drops empty and "."
// parts, and checks what is left under `rules`. On Ok, `parts` holds the
// parts as views into `name`; it may be empty only when the verdict is Empty.
NameVerdict SplitEntryName(std::string_view name, fs::NameRules rules,
                           std::vector<std::string_view>& parts);

const char* NameVerdictText(NameVerdict verdict);

}  // namespace zipreader
