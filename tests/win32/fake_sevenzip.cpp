// A 7-zip32.dll that unpacks nothing and reports the command it was given,
// worded as an error so that the program shows it. Tells the tests which
// archiver route the program took and what command it built. Like the real
// library it creates the target folder named by -o"...".
#include <windows.h>

#include <string>

extern "C" __declspec(dllexport) int __stdcall SevenZip(HWND, const char* command, char* output,
                                                        DWORD outputSize) {
  const std::string text = command ? command : "";
  const std::size_t option = text.find(" -o\"");
  if (option != std::string::npos) {
    const std::size_t start = option + 4;
    const std::size_t end = text.find('"', start);
    if (end != std::string::npos)
      ::CreateDirectoryA(text.substr(start, end - start).c_str(), nullptr);
  }
  if (!output || outputSize == 0) return 1;
  const std::string report = "test archiver ERROR: " + text;
  // Cut to the buffer, as the real library does, and always ended by a NUL.
  const std::size_t n = report.copy(output, outputSize - 1);
  output[n] = '\0';
  return 1;
}
