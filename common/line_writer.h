// The output file's format: every item followed by CR LF, the last included.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Writes all of `size` bytes; false when that fails.
using ByteSink = std::function<bool(const char* data, std::size_t size)>;

// Short items are gathered in one buffer, so that a list of many lines does
// not cost a system call each; long ones go out directly rather than being
// copied. False as soon as a write fails.
bool WriteLinesTo(const std::vector<std::string>& lines, const ByteSink& write);
