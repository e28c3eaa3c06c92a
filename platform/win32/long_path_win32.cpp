#include "platform/win32/long_path_win32.h"

#include "platform/win32/path_text_win32.h"
#include "platform/win32/wide_text_win32.h"

namespace platform::win32 {
namespace {

// Relative to the current folder, with "." and ".." resolved, as the system
// resolves a path of any length; the path itself when that fails.
std::wstring FullPath(const std::wstring& path) {
  const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::wstring full(needed, L'\0');
  const DWORD n = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (n == 0 || n >= needed) return path;
  full.resize(n);
  return full;
}

}  // namespace

std::wstring Wide(const UserPath& path) {
  return ToWide(path.bytes(), path.isUtf8() ? CP_UTF8 : CP_ACP);
}

std::wstring LongForm(const UserPath& path, std::size_t limit) {
  const std::wstring full = FullPath(Wide(path));
  if (full.size() < limit) return {};
  return LongPathForm(full);
}

std::wstring WidePath(const UserPath& path, std::size_t limit) {
  std::wstring longForm = LongForm(path, limit);
  return longForm.empty() ? Wide(path) : longForm;
}

}  // namespace platform::win32
