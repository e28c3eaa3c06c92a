// A 7-zip32.dll that unpacks nothing and reports the command it was given,
// worded as an error so that the program shows it. Tells the tests which
// archiver route the program took and what command it built.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

extern "C" __declspec(dllexport) int __stdcall SevenZip(HWND, const char* command, char* output,
                                                        DWORD outputSize) {
  static const char kPrefix[] = "test archiver ERROR: ";
  if (!output || outputSize == 0) return 1;
  std::string report = std::string(kPrefix) + (command ? command : "");
  const std::size_t n = std::min<std::size_t>(report.size(), outputSize);
  std::memcpy(output, report.data(), n);
  if (n < outputSize) output[n] = '\0';
  return 1;
}
