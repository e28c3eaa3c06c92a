#include "archive/unzip_route.h"

#include <cstring>

#include "archive/UnZip32.h"
#include "platform/platform.h"

namespace {

// Where the print callback shows its reports: the callbacks take no context
// of ours, so it is set for the length of one unpacking.
UserInterface* printTarget = nullptr;

// The callbacks run inside the library: nothing may be thrown through it.

int ARCHIVER_CALL UnzipPrint(const char* text, std::uint32_t size) {
  try {
    if (text && printTarget && std::strstr(text, "error"))
      printTarget->ShowReport(UiText::Narrow(text), UiText::Own("Zip32.dllからの情報"));
  } catch (...) {
  }
  return static_cast<int>(size);
}

int ARCHIVER_CALL UnzipReplace(char*) { return 1; }

int ARCHIVER_CALL UnzipPassword(char*, int, const char*, const char*) { return 1; }

void ARCHIVER_CALL UnzipMessage(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, char,
                                const char*, const char*, std::uint32_t, char) {}

int ARCHIVER_CALL UnzipService(const char*, std::uint32_t) { return 0; }

}  // namespace

Status UnzipExtract(const std::string& archivePath, const std::string& folder, UserInterface& ui,
                    platform::FileSystem& files) {
  if (!LoadUnzipDll())
    return Status::Failure(Fault::kOther, UiText::Own("UNZIP32.DLLがインストールされていません。"));

  UnzipCallbacks callbacks{};
  callbacks.print = UnzipPrint;
  callbacks.sound = nullptr;
  callbacks.replace = UnzipReplace;
  callbacks.password = UnzipPassword;
  callbacks.message = UnzipMessage;
  callbacks.service = UnzipService;

  UnzipOptions options{};
  options.keepFolderNames = 1;
  options.restoreAccessData = 1;
  options.archivePath = archivePath.c_str();
  options.targetFolder = folder.c_str();
  options.testOnly = 0;

  // A folder that cannot be made is left for the library to report.
  files.ForceDirectories(UserPath(folder));

  if (!unzipEntryPoints.SingleEntryUnzip) {
    unzipLibrary.StayLoaded();
    return Status::Failure(Fault::kOther,
                           UiText::Own("UNZIP32.DLLにWiz_SingleEntryUnzipがありません。"));
  }
  printTarget = &ui;
  unzipEntryPoints.SingleEntryUnzip(0, nullptr, 0, nullptr, &options, &callbacks);
  printTarget = nullptr;
  FreeUnzipDll();
  return Status::Ok();
}
