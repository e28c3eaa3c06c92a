// Decoding of a notes part's UTF-8 bytes into a code page, through a
// converter the caller holds, which counts the characters the code page had
// no place for. Each fails (Fault::kOther, "UTF-8 Unknown code.") at a
// byte that cannot start a sequence, unless a zero byte ended the decoding
// before it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/status.h"
#include "platform/platform.h"

Result<std::string> Utf8ToAnsi(std::string_view text, platform::NarrowConverter& converter);

// Utf8ToAnsi(buffer[from, to)) for a buffer the caller gives up. Where the
// code page is UTF-8 the result is written over the buffer itself, so a
// notes part of tens of megabytes is never held twice.
Result<std::string> Utf8ToAnsiInPlace(std::string buffer, std::size_t from, std::size_t to,
                                      platform::NarrowConverter& converter);

// Utf8ToAnsi(text) for `text`, a view into `part`'s bytes, which it may take.
Result<std::string> PartToAnsi(platform::FileContent& part, std::string_view text,
                               platform::NarrowConverter& converter);

// The conversion through UTF-16 and the platform's conversion, which the
// UTF-8 path must match byte for byte; any code page.
Result<std::string> Utf8ToAnsiThroughWide(std::string_view text,
                                          platform::NarrowConverter& converter);
