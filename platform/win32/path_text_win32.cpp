/*
 * Finds where the folder part of a path ends, and adds or strips the long-path prefix.
 */
#include "platform/win32/path_text_win32.h"

namespace platform::win32 {
namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";

}  // namespace

std::size_t FolderPartLength(std::string_view path, LeadByteTest isLeadByte) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    // The second byte may equal "\", so the pair is skipped whole.
    if (isLeadByte && isLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
      ++i;
      continue;
    }
    if (path[i] == '\\' || path[i] == '/') length = i + 1;
  }
  if (length == 0 && path.size() >= 2 && path[1] == ':') return 2;
  return length;
}

std::wstring LongPathForm(std::wstring_view fullPath) {
  if (fullPath.starts_with(kLongPrefix) || fullPath.starts_with(kDevicePrefix))
    return std::wstring(fullPath);
  std::wstring path(fullPath);
  // Slashes are turned first, so that "//server/share" is also recognised below as a network path.
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  if (path.starts_with(L"\\\\")) return std::wstring(kLongUncPrefix) + path.substr(2);
  return std::wstring(kLongPrefix) + path;
}

std::wstring WithoutLongPrefix(std::wstring_view path) {
  // The longer prefix is tested first because it begins with the shorter one, which would leave
  // "UNC\server" of a network path.
  if (path.starts_with(kLongUncPrefix))
    return L"\\\\" + std::wstring(path.substr(kLongUncPrefix.size()));
  if (path.starts_with(kLongPrefix)) return std::wstring(path.substr(kLongPrefix.size()));
  return std::wstring(path);
}

}  // namespace platform::win32
