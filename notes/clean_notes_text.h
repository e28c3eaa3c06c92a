// Turns the decoded XML text of a notes part into plain lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/status.h"
#include "platform/code_page.h"

// The failures below are of kind Fault::kOther, "カウント文字列不正エラー".

// Leaves out the header, date and footer shapes, keeps the notes body, turns
// paragraph ends into CR LF and strips tags; `text` is in `codePage`. Fails
// when the text to strip is empty.
Result<std::string> CleanNotesText(std::string text, const platform::CodePage& codePage);

// Removes every span from `openDelim` through the next `closeDelim`, at most
// as many times as `openDelim` occurs in the upper-cased text. Fails when
// either is empty.
Result<std::string> StripTags(std::string_view text, std::string_view openDelim,
                              std::string_view closeDelim, const platform::CodePage& codePage);

// Occurrences of `sub` in `text`, counting those that earlier deletions join.
// Fails when either is empty.
Result<std::size_t> CountOccurrences(std::string_view sub, std::string_view text,
                                     const platform::CodePage& codePage);
