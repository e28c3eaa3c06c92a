// Decoding of a notes part's UTF-8 bytes into the system code page.
#pragma once

#include <string>
#include <string_view>

// Raises AppError "UTF-8 Unknown code." on a byte that cannot start a sequence.
std::string Utf8ToAnsi(std::string_view text);
