// Stand-in UNZIP32.DLL over our ZIP reader. Only Wiz_SingleEntryUnzip does
// work: it extracts the whole archive named in the option record. The other
// entry points exist so that a caller binding all of them finds them, and do
// nothing.
//
// Callbacks (each may be null):
//   print    receives the report once, at the end: "warning: ..." lines,
//            one "error: ..." line per problem, then a summary line.
//   service  is asked (entry name, size capped at 0xFFFFFFFF) before each
//            entry; a non-zero answer stops the extraction there.
//   password is called for an encrypted entry. Nothing is ever decrypted:
//            the entry is skipped and reported whatever the answer.
//   replace  is called with the full path of an existing file before it is
//            overwritten; an answer of 0 keeps the file and skips the entry,
//            anything else (or no callback) overwrites it.
//   sound and message are never called.
// Include and exclude lists are not supported and are ignored.

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "abi/archiver_abi.h"
#include "archiver_export.h"
#include "zipreader/report_text.h"

namespace {

// The service callback takes a 32-bit size: larger entries show as the maximum.
constexpr std::uint64_t kMaxCallbackSize = 0xFFFFFFFFu;
// What a password callback may write, zero included.
constexpr int kPasswordBufferSize = 256;
// Room beyond the path in the buffer lent to the replace callback, which
// may edit the name in place: MAX_PATH more.
constexpr std::size_t kReplaceSpareRoom = 260;

class CallbackListener : public zipreader::ReportText {
 public:
  explicit CallbackListener(const UnzipCallbacks* callbacks) : callbacks_(callbacks) {}

  bool BeforeEntry(const zipreader::Entry& entry) override {
    if (callbacks_ == nullptr || callbacks_->service == nullptr) return true;
    const std::string name(entry.displayName);
    const auto size = static_cast<std::uint32_t>(std::min(entry.size, kMaxCallbackSize));
    return callbacks_->service(name.c_str(), size) == 0;
  }

  void EncryptedEntry(const zipreader::Entry& entry) override {
    if (callbacks_ == nullptr || callbacks_->password == nullptr) return;
    const std::string name(entry.displayName);
    const std::string prompt = "password for " + name;
    char buffer[kPasswordBufferSize] = {};
    callbacks_->password(buffer, kPasswordBufferSize, prompt.c_str(), name.c_str());
  }

  bool MayReplace(const zipreader::Entry&, const std::string& path) override {
    if (callbacks_ == nullptr || callbacks_->replace == nullptr) return true;
    // Writable, as the callback takes a plain char*.
    std::vector<char> buffer(path.size() + kReplaceSpareRoom, '\0');
    std::memcpy(buffer.data(), path.data(), path.size());
    return callbacks_->replace(buffer.data()) != 0;
  }

  void Print(const std::string& text) const {
    if (callbacks_ == nullptr || callbacks_->print == nullptr) return;
    callbacks_->print(text.c_str(), static_cast<std::uint32_t>(text.size()));
  }

 private:
  const UnzipCallbacks* callbacks_;
};

void PrintOnly(const UnzipCallbacks* callbacks, const char* text) {
  if (callbacks != nullptr && callbacks->print != nullptr)
    callbacks->print(text, static_cast<std::uint32_t>(std::strlen(text)));
}

// Returned by the entry points that only exist to be found.
constexpr int kNotSupported = -1;

// What UzpVersion hands out: zeros, so that a caller reading version fields
// sees empty values rather than invalid memory.
const std::uint32_t kNoVersion[64] = {};

}  // namespace

extern "C" {

ARCHIVER_EXPORT int ARCHIVER_CALL Wiz_SingleEntryUnzip(int, char**, int, char**,
                                                       UnzipOptions* options,
                                                       UnzipCallbacks* callbacks) {
  try {
    if (options == nullptr || options->archivePath == nullptr ||
        options->targetFolder == nullptr) {
      PrintOnly(callbacks, "error: no archive or target folder given\n");
      return 1;
    }
    zipreader::Options extractOptions;
    extractOptions.keepFolderNames = options->keepFolderNames != 0;
    extractOptions.testOnly = options->testOnly != 0;
    CallbackListener listener(callbacks);
    const zipreader::Summary summary = zipreader::Extract(
        options->archivePath, options->targetFolder, extractOptions, listener);
    listener.Print(listener.Finish(summary, extractOptions.testOnly));
    return summary.problems == 0 && !summary.stopped ? 0 : 1;
  } catch (const std::exception& exception) {
    PrintOnly(callbacks, zipreader::ExceptionLine(exception).text);
    return 1;
  } catch (...) {
    // Nothing may leave through the C interface.
    PrintOnly(callbacks, "error: unexpected failure\n");
    return 1;
  }
}

ARCHIVER_EXPORT void ARCHIVER_CALL Wiz_NoPrinting(int) {}
ARCHIVER_EXPORT int ARCHIVER_CALL Wiz_Validate(char*, int) { return kNotSupported; }
ARCHIVER_EXPORT int ARCHIVER_CALL Wiz_Init(void*, UnzipCallbacks*) { return 0; }
ARCHIVER_EXPORT int ARCHIVER_CALL Wiz_SetOpts(void*, UnzipOptions*) { return 0; }
ARCHIVER_EXPORT int ARCHIVER_CALL Wiz_Unzip(void*, int, char**, int, char**) {
  return kNotSupported;
}
ARCHIVER_EXPORT int ARCHIVER_CALL Wiz_UnzipToMemory(char*, char*, UnzipCallbacks*, void*) {
  return kNotSupported;
}
ARCHIVER_EXPORT int ARCHIVER_CALL Wiz_Grep(char*, char*, char*, int, int, UnzipCallbacks*) {
  return kNotSupported;
}
ARCHIVER_EXPORT const void* ARCHIVER_CALL UzpVersion(void) { return kNoVersion; }

}  // extern "C"
