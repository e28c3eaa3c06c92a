#include <cstring>

#include "archive/archiver_abi.h"
#include "archive/unit_archive.h"
#include "common/app_error.h"
#include "common/user_interface.h"
#include "platform/platform.h"

namespace {
// Set by LoadSevenZip, released after each unpacking.
platform::LibraryHandle sevenZipLibrary = 0;
SevenZipFunc sevenZip = nullptr;

constexpr std::size_t kOutputBufferSize = 1024;
}  // namespace

bool LoadSevenZip() {
  sevenZipLibrary = platform::LoadLibrary("7-zip32.dll");
  if (sevenZipLibrary >= 32) {
    sevenZip = reinterpret_cast<SevenZipFunc>(platform::GetProcAddress(sevenZipLibrary, "SevenZip"));
    return true;
  }
  sevenZipLibrary = 0;
  return false;
}

void FreeSevenZip() { platform::FreeLibrary(sevenZipLibrary); }

std::string SevenZipCommand(const std::string& archivePath, const std::string& folder) {
  return "x \"" + archivePath + "\" -o\"" + folder + "\"";
}

void SevenZipExtract(const std::string& archivePath, const std::string& folder) {
  RunSevenZip(SevenZipCommand(archivePath, folder));
}

bool ReportMentionsError(const std::string& report) {
  std::string lowered = report;
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
  return lowered.find("error") != std::string::npos;
}

std::string RunSevenZip(const std::string& command) {
  if (!LoadSevenZip()) throw AppError(UiText::Own("7-zip32.dllが見つかりません。"));
  std::string output;
  try {
    output.assign(kOutputBufferSize, '\0');
    if (!sevenZip) throw AppError(UiText());
    sevenZip(nullptr, command.c_str(), output.data(), kOutputBufferSize - 1);
    output.resize(std::strlen(output.c_str()));
    if (ReportMentionsError(output))
      platform::Ui().ShowReport(UiText::Narrow(output), UiText::Own("7-zip32.dllより"));
  } catch (...) {
    // Whatever failed, the report so far says the most about it.
    throw AppError(UiText::Own("7-zip32.dll エラー:") + UiText::Narrow(output.c_str()));
  }
  FreeSevenZip();
  return output;
}
