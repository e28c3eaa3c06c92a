// The program's one window, Form1. It has no controls: the batch runs while
// it is being created, and it is only ever seen after an error.
#pragma once

#include <windows.h>

#include <functional>

namespace platform::win32 {

// Creates Form1, calling `onCreate` with its handle while the window is
// created (before CreateWindow has returned it) and before the message loop
// starts. When `onCreate` returns true the application ends
// at once; otherwise the window is shown and stays until the user closes it.
// Returns the process exit code.
int RunForm1(HINSTANCE instance, const std::function<bool(HWND form1)>& onCreate);

}  // namespace platform::win32
