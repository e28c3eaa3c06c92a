#include "platform/win32/form1_win32.h"

namespace platform::win32 {
namespace {

constexpr wchar_t kClassName[] = L"TForm1";
constexpr wchar_t kCaption[] = L"Orvindalmquessa Ver-" ORV_VERSION;
constexpr int kLeft = 192;
constexpr int kTop = 120;
constexpr int kClientWidth = 253;
constexpr int kClientHeight = 109;
// A fixed dialog frame: no resizing, no minimise or maximise box, no icon.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;

HWND form1 = nullptr;
HFONT form1Font = nullptr;
bool batchEnded = false;

HFONT CreateForm1Font() {
  return ::CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, L"ＭＳ Ｐゴシック");
}

bool RunCreateHandler(const std::function<bool(HWND)>& onCreate, HWND window) {
  // Nothing may unwind through the system code that called the window
  // procedure. The batch reports its own errors; anything else that escapes
  // it still counts as a failed batch, and the window stays.
  try {
    return onCreate(window);
  } catch (...) {
    return false;
  }
}

LRESULT CALLBACK Form1Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: form1 = window; break;
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      const auto* onCreate = static_cast<const std::function<bool(HWND)>*>(create->lpCreateParams);
      batchEnded = RunCreateHandler(*onCreate, window);
      if (batchEnded) ::PostQuitMessage(0);
      return 0;
    }
    case WM_GETFONT: return reinterpret_cast<LRESULT>(form1Font);
    case WM_DESTROY: ::PostQuitMessage(0); return 0;
    case WM_NCDESTROY: form1 = nullptr; break;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int RunForm1(HINSTANCE instance, const std::function<bool(HWND)>& onCreate) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = Form1Procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClassName;
  if (!::RegisterClassExW(&windowClass)) return 1;

  form1Font = CreateForm1Font();
  RECT frame{0, 0, kClientWidth, kClientHeight};
  ::AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  // The batch runs inside this call (WM_CREATE), before the message loop.
  HWND window =
      ::CreateWindowExW(kExStyle, kClassName, kCaption, kStyle, kLeft, kTop,
                        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                        instance, const_cast<std::function<bool(HWND)>*>(&onCreate));
  if (window && !batchEnded) {
    ::ShowWindow(window, SW_SHOWNORMAL);
    ::UpdateWindow(window);
  }

  // After a normal end the quit request is already queued and the loop ends
  // at once, without the window ever having been shown.
  MSG message;
  int exitCode = 0;
  for (;;) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      exitCode = static_cast<int>(message.wParam);
      break;
    }
    if (got == -1) break;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  if (form1) ::DestroyWindow(form1);
  if (form1Font) ::DeleteObject(form1Font);
  return exitCode;
}

}  // namespace platform::win32
