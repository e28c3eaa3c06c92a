// How Windows paths are cut and written, as pure text: no system calls, so
// that the rules are tested on every platform.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::win32 {

// Tells whether a byte starts a double-byte character; null for a path
// without double-byte characters (UTF-8, whose bytes never hide a "\").
using LeadByteTest = bool (*)(unsigned char);

// The length of the folder part of `path`: up to and including its last "\"
// or "/" that is a character of its own, never the second byte of a
// double-byte character; without one, the "X:" of a path on a drive's
// current folder; 0 for a bare name.
std::size_t FolderPartLength(std::string_view path, LeadByteTest isLeadByte);

// The "\\?\" form of a full path, which the wide file functions take at any
// length: "\\?\C:\..." for a drive path, "\\?\UNC\server\share\..." for a
// network path, every "/" turned into "\". A path already in a device form
// ("\\?\", "\\.\") is returned as it is.
std::wstring LongPathForm(std::wstring_view fullPath);

// The path as the user knows it: LongPathForm undone.
std::wstring WithoutLongPrefix(std::wstring_view path);

}  // namespace platform::win32
