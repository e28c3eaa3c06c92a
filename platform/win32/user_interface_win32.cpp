// Message boxes through the wide-character interface, so that the Japanese
// texts read correctly on a Windows of any language.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/wide_text_win32.h"

namespace platform {
namespace {

int Box(const UiText& text, const std::wstring& caption, UINT style) {
  // No owner: the box is centred on the screen and gets its own taskbar
  // button while the main window is still hidden.
  return ::MessageBoxW(nullptr, win32::ToWide(text).c_str(), caption.c_str(), style);
}

class Win32UserInterface : public UserInterface {
 public:
  explicit Win32UserInterface(const std::string& title) : title_(win32::ToWide(title, CP_ACP)) {}
  void ShowMessage(const UiText& text) override { Box(text, title_, MB_OK); }

  bool Confirm(const UiText& question) override {
    return Box(question, L"警告", MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON1) == IDOK;
  }

  void ShowReport(const UiText& text, const UiText& caption) override {
    Box(text, win32::ToWide(caption), MB_OK);
  }

  void ShowError(const UiText& text) override { Box(text, title_, MB_OK | MB_ICONERROR); }

 private:
  std::wstring title_;
};

}  // namespace

std::unique_ptr<UserInterface> NewUserInterface(const std::string& applicationTitle) {
  return std::make_unique<Win32UserInterface>(applicationTitle);
}

}  // namespace platform
