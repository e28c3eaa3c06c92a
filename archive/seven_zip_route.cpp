#include "archive/seven_zip_route.h"

#include <cstring>

#include "abi/archiver_abi.h"
#include "archive/archiver_library.h"

namespace {
// Set by LoadSevenZip, released after each unpacking.
ArchiverLibrary sevenZipLibrary;
SevenZipFunc sevenZip = nullptr;

constexpr std::size_t kOutputBufferSize = 1024;
// Values below 32 are the error codes that LoadLibrary returned in 16-bit
// Windows; a handle is at least 32.
constexpr platform::LibraryHandle kFirstValidHandle = 32;

bool LoadSevenZip() {
  sevenZipLibrary.Load("7-zip32.dll");
  if (sevenZipLibrary.handle() < kFirstValidHandle) {
    sevenZipLibrary.StayLoaded();
    return false;
  }
  sevenZip = sevenZipLibrary.Symbol<SevenZipFunc>("SevenZip");
  return true;
}

void FreeSevenZip() { sevenZipLibrary.Free(); }

// Whatever failed, the report so far says the most about it. The library
// stays loaded: the error ends the batch.
Status SevenZipFailure(const std::string& output) {
  sevenZipLibrary.StayLoaded();
  return Status::Failure(Fault::kOther,
                         UiText::Own("7-zip32.dll エラー:") + UiText::Narrow(output.c_str()));
}

Status RunSevenZip(const std::string& command, UserInterface& ui) {
  if (!LoadSevenZip())
    return Status::Failure(Fault::kOther, UiText::Own("7-zip32.dllが見つかりません。"));
  std::string output;
  try {
    output.assign(kOutputBufferSize, '\0');
    if (sevenZip) {
      sevenZip(nullptr, command.c_str(), output.data(), kOutputBufferSize - 1);
      output.resize(std::strlen(output.c_str()));
      if (ReportMentionsError(output))
        ui.ShowReport(UiText::Narrow(output), UiText::Own("7-zip32.dllより"));
    }
  } catch (...) {
    // The report may have been shown already; whatever broke, it ends here.
    return SevenZipFailure(output);
  }
  if (!sevenZip) return SevenZipFailure(output);
  FreeSevenZip();
  return Status::Ok();
}

}  // namespace

std::string SevenZipCommand(const std::string& archivePath, const std::string& folder) {
  return "x \"" + archivePath + "\" -o\"" + folder + "\"";
}

Status SevenZipExtract(const std::string& archivePath, const std::string& folder,
                       UserInterface& ui) {
  return RunSevenZip(SevenZipCommand(archivePath, folder), ui);
}

bool ReportMentionsError(const std::string& report) {
  std::string lowered = report;
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
  return lowered.find("error") != std::string::npos;
}
