#include <cstring>

#include "abi/archiver_abi.h"
#include "archive/unit_archive.h"
#include "common/app_error.h"
#include "platform/platform.h"

namespace {
// Set by LoadSevenZip, released after each unpacking.
platform::LibraryHandle sevenZipLibrary = 0;
SevenZipFunc sevenZip = nullptr;

constexpr std::size_t kOutputBufferSize = 1024;
// Values below 32 are the error codes that LoadLibrary returned in 16-bit
// Windows; a handle is at least 32.
constexpr platform::LibraryHandle kFirstValidHandle = 32;
}  // namespace

bool LoadSevenZip() {
  sevenZipLibrary = platform::OpenLibrary("7-zip32.dll");
  if (sevenZipLibrary >= kFirstValidHandle) {
    sevenZip = reinterpret_cast<SevenZipFunc>(platform::LibrarySymbol(sevenZipLibrary, "SevenZip"));
    return true;
  }
  sevenZipLibrary = 0;
  return false;
}

void FreeSevenZip() { platform::CloseLibrary(sevenZipLibrary); }

std::string SevenZipCommand(const std::string& archivePath, const std::string& folder) {
  return "x \"" + archivePath + "\" -o\"" + folder + "\"";
}

void SevenZipExtract(const std::string& archivePath, const std::string& folder, UserInterface& ui) {
  RunSevenZip(SevenZipCommand(archivePath, folder), ui);
}

bool ReportMentionsError(const std::string& report) {
  std::string lowered = report;
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
  return lowered.find("error") != std::string::npos;
}

std::string RunSevenZip(const std::string& command, UserInterface& ui) {
  if (!LoadSevenZip()) throw AppError(UiText::Own("7-zip32.dllが見つかりません。"));
  std::string output;
  try {
    output.assign(kOutputBufferSize, '\0');
    if (!sevenZip) throw AppError(UiText());
    sevenZip(nullptr, command.c_str(), output.data(), kOutputBufferSize - 1);
    output.resize(std::strlen(output.c_str()));
    if (ReportMentionsError(output))
      ui.ShowReport(UiText::Narrow(output), UiText::Own("7-zip32.dllより"));
  } catch (...) {
    // Whatever failed, the report so far says the most about it.
    // The library stays loaded on this path: the error ends the batch, and a
    // library that failed inside a call is not known to be safe to unload.
    throw AppError(UiText::Own("7-zip32.dll エラー:") + UiText::Narrow(output.c_str()));
  }
  FreeSevenZip();
  return output;
}
