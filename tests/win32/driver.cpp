// Test driver: starts the program with the given arguments, reads every
// message box it shows, answers it from a script, and reports what it saw.
//
//   driver --acp
//   driver [--answers ok,cancel,...] [--timeout SECONDS] [--pause-file PATH]
//          -- PROGRAM [ARGUMENT...]
//
// Output, one line each, UTF-8, fields separated by tabs (tabs, CR and LF in
// texts written as \t, \r and \n):
//   dialog <caption> <text> <buttons> <icon or -> <answer>
//   window open          (the main window was shown and left open; the
//                         driver then closes it)
//   timeout              (the program was ended by the driver)
//   exit <code>
// With --pause-file the driver writes a note of each dialog (and of the open
// window) to PATH before it acts on it, and waits until the file is gone:
// the calling script takes its screenshot meanwhile.
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

std::string ToUtf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(),
                        size, nullptr, nullptr);
  return bytes;
}

std::string Escaped(const std::wstring& text) {
  std::string out;
  for (char c : ToUtf8(text)) {
    if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

void Emit(const std::string& line) {
  const std::string withEnd = line + "\n";
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), withEnd.data(),
              static_cast<DWORD>(withEnd.size()), &written, nullptr);
}

std::wstring WindowText(HWND window) {
  const int length = ::GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = ::GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return text;
}

std::wstring ClassName(HWND window) {
  wchar_t name[256];
  const int n = ::GetClassNameW(window, name, 256);
  return std::wstring(name, n > 0 ? static_cast<std::size_t>(n) : 0);
}

bool SameText(const std::wstring& a, const wchar_t* b) {
  return ::CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), -1, b, -1) == CSTR_EQUAL;
}

struct Search {
  DWORD processId;
  const std::set<HWND>* handled;
  const wchar_t* className;
  HWND found;
};

BOOL CALLBACK FindTopLevel(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<Search*>(parameter);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || !::IsWindowVisible(window)) return TRUE;
  if (ClassName(window) != search->className) return TRUE;
  if (search->handled && search->handled->count(window)) return TRUE;
  search->found = window;
  return FALSE;
}

HWND FindWindowOf(DWORD processId, const wchar_t* className, const std::set<HWND>* handled) {
  Search search{processId, handled, className, nullptr};
  ::EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

struct DialogContent {
  std::wstring text;
  std::wstring buttons;
};

BOOL CALLBACK ReadChild(HWND child, LPARAM parameter) {
  auto* content = reinterpret_cast<DialogContent*>(parameter);
  const std::wstring className = ClassName(child);
  if (SameText(className, L"Static")) {
    if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) return TRUE;
    // The message text is the static child that holds text (its id is
    // 0xFFFF on Windows and on current Wine).
    const std::wstring text = WindowText(child);
    if (!text.empty() && (content->text.empty() || ::GetDlgCtrlID(child) == 0xFFFF))
      content->text = text;
  } else if (SameText(className, L"Button") && ::IsWindowVisible(child)) {
    if (!content->buttons.empty()) content->buttons += L"/";
    content->buttons += WindowText(child);
  }
  return TRUE;
}

// Whether a message box shows an icon. Which one is left to the screenshots:
// icons belong to the process that loaded them, so another process cannot
// compare or read them under Wine.
std::wstring IconShown(HWND dialog) {
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && ::IsWindowVisible(child) &&
        ::SendMessageW(child, STM_GETICON, 0, 0))
      return L"icon";
  }
  return L"-";
}

void WaitForPauseFile(const std::wstring& pauseFile, const std::string& note) {
  if (pauseFile.empty()) return;
  HANDLE file = ::CreateFileW(pauseFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  ::WriteFile(file, note.data(), static_cast<DWORD>(note.size()), &written, nullptr);
  ::CloseHandle(file);
  for (int i = 0; i < 600 && ::GetFileAttributesW(pauseFile.c_str()) != INVALID_FILE_ATTRIBUTES; ++i)
    ::Sleep(100);
}

std::vector<std::wstring> SplitAnswers(const std::wstring& list) {
  std::vector<std::wstring> answers;
  std::wstring current;
  for (wchar_t c : list) {
    if (c == L',') {
      answers.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) answers.push_back(current);
  return answers;
}

void Press(HWND dialog, const std::wstring& answer) {
  if (answer == L"cancel")
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  else if (answer == L"close")
    ::PostMessageW(dialog, WM_CLOSE, 0, 0);
  else
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// The program's command line: every argument in double quotes, which the
// program drops (it knows no escape character).
std::wstring CommandLine(const std::vector<std::wstring>& parts) {
  std::wstring line;
  for (const std::wstring& part : parts) {
    if (!line.empty()) line += L' ';
    line += L'"' + part + L'"';
  }
  return line;
}

// Reads the box, waits out the pause file, reports the box and presses the
// answer; returns once the box is gone (or has had five seconds to go).
void AnswerDialog(HWND dialog, const std::wstring& answer, const std::wstring& pauseFile) {
  ::Sleep(100);  // let the box finish drawing before it is read or pictured
  DialogContent content;
  ::EnumChildWindows(dialog, ReadChild, reinterpret_cast<LPARAM>(&content));
  const std::string line = "dialog\t" + Escaped(WindowText(dialog)) + "\t" +
                           Escaped(content.text) + "\t" + Escaped(content.buttons) + "\t" +
                           Escaped(IconShown(dialog)) + "\t" + Escaped(answer);
  WaitForPauseFile(pauseFile, line);
  Emit(line);
  Press(dialog, answer);
  for (int i = 0; i < 100 && ::IsWindow(dialog) && ::IsWindowVisible(dialog); ++i) ::Sleep(50);
}

// Watches the main window: once it has stood open for a second with no box in
// front of it, the program is idle; reports that and closes the window.
// Returns whether it did.
class IdleWindow {
 public:
  bool CloseIfIdle(DWORD processId, const std::wstring& pauseFile) {
    HWND window = FindWindowOf(processId, L"TForm1", nullptr);
    if (!window) {
      seenAt_ = 0;
      return false;
    }
    if (seenAt_ == 0) {
      seenAt_ = ::GetTickCount();
      return false;
    }
    if (::GetTickCount() - seenAt_ <= 1000) return false;
    WaitForPauseFile(pauseFile, "window open");
    Emit("window open");
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    return true;
  }
  // A box was shown: the window was not idle.
  void Reset() { seenAt_ = 0; }

 private:
  DWORD seenAt_ = 0;
};

int Run(const std::vector<std::wstring>& program, const std::vector<std::wstring>& answers,
        DWORD timeoutMs, const std::wstring& pauseFile) {
  std::wstring commandLine = CommandLine(program);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(program[0].c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &process)) {
    Emit("error cannot start program (" + std::to_string(::GetLastError()) + ")");
    return 2;
  }
  ::CloseHandle(process.hThread);

  std::set<HWND> handled;
  std::size_t nextAnswer = 0;
  IdleWindow idle;
  bool windowClosed = false;
  const DWORD start = ::GetTickCount();
  while (::WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT) {
    if (::GetTickCount() - start > timeoutMs) {
      ::TerminateProcess(process.hProcess, 99);
      ::WaitForSingleObject(process.hProcess, 5000);
      Emit("timeout");
      break;
    }
    if (HWND dialog = FindWindowOf(process.dwProcessId, L"#32770", &handled)) {
      AnswerDialog(dialog, nextAnswer < answers.size() ? answers[nextAnswer++] : L"ok", pauseFile);
      handled.insert(dialog);
      idle.Reset();
    } else if (!windowClosed) {
      windowClosed = idle.CloseIfIdle(process.dwProcessId, pauseFile);
    }
  }
  DWORD exitCode = 0;
  ::GetExitCodeProcess(process.hProcess, &exitCode);
  ::CloseHandle(process.hProcess);
  Emit("exit " + std::to_string(exitCode));
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring> answers;
  std::wstring pauseFile;
  DWORD timeoutMs = 60000;
  int i = 1;
  for (; i < argc; ++i) {
    const std::wstring option = argv[i];
    if (option == L"--acp") {
      Emit("acp " + std::to_string(::GetACP()));
      return 0;
    }
    if (option == L"--") {
      ++i;
      break;
    }
    if (i + 1 >= argc) break;
    if (option == L"--answers") answers = SplitAnswers(argv[++i]);
    else if (option == L"--timeout") timeoutMs = static_cast<DWORD>(_wtoi(argv[++i])) * 1000;
    else if (option == L"--pause-file") pauseFile = argv[++i];
  }
  if (i >= argc) {
    Emit("usage: driver [--answers LIST] [--timeout S] [--pause-file PATH] -- PROGRAM [ARG...]");
    return 2;
  }
  return Run(std::vector<std::wstring>(argv + i, argv + argc), answers, timeoutMs, pauseFile);
}
