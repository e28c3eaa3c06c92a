// A 7-zip32.dll that unpacks nothing and reports the command it was given,
// worded as an error so that the program shows it. Tells the tests which
// archiver route the program took and what command it built.
#include <windows.h>

#include <string>

extern "C" __declspec(dllexport) int __stdcall SevenZip(HWND, const char* command, char* output,
                                                        DWORD outputSize) {
  if (!output || outputSize == 0) return 1;
  const std::string report = std::string("test archiver ERROR: ") + (command ? command : "");
  // Cut to the buffer, as the real library does, and always ended by a NUL.
  const std::size_t n = report.copy(output, outputSize - 1);
  output[n] = '\0';
  return 1;
}
