// Message boxes through the wide-character interface, so that the Japanese
// texts read correctly on a Windows of any language.
#include <windows.h>

#include "common/program_paths.h"
#include "common/user_interface.h"
#include "platform/platform.h"
#include "platform/win32/wide_text_win32.h"

namespace platform {
namespace {

std::wstring TitleCaption() { return win32::ToWide(ApplicationTitle(), CP_ACP); }

int Box(const UiText& text, const std::wstring& caption, UINT style) {
  // No owner: the box is centred on the screen and gets its own taskbar
  // button while the main window is still hidden.
  return ::MessageBoxW(nullptr, win32::ToWide(text).c_str(), caption.c_str(), style);
}

class Win32UserInterface : public UserInterface {
 public:
  void ShowMessage(const UiText& text) override { Box(text, TitleCaption(), MB_OK); }

  bool Confirm(const UiText& question) override {
    return Box(question, L"警告", MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON1) == IDOK;
  }

  void ShowReport(const UiText& text, const UiText& caption) override {
    Box(text, win32::ToWide(caption), MB_OK);
  }

  void ShowError(const UiText& text) override { Box(text, TitleCaption(), MB_OK | MB_ICONERROR); }
};

}  // namespace

UserInterface& DefaultUserInterface() {
  static Win32UserInterface boxes;
  return boxes;
}

}  // namespace platform
