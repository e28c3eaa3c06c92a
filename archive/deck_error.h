// Why a file gave no notes, told by its kind where the failure is found, so
// that a caller tells the kinds apart without reading the reason's text.
#pragma once

#include <utility>

#include "common/app_error.h"
#include "common/status.h"

enum class DeckFault {
  kUnreadable,        // the system refused the file; code() holds its errno
  kNotZip,            // not a ZIP archive, or truncated
  kDamaged,           // a ZIP archive too damaged to be read
  kEmpty,             // an empty file
  kEncrypted,         // a password-protected deck
  kLegacyPowerPoint,  // a PowerPoint 97-2003 file
  kOtherCompound,     // another compound file
  kNoSlides,          // an archive that gave no slide
  kOther,             // any other reason (an archiver library's, a part that cannot be read)
};

// The reason the user is shown, with its kind; an AppError to every caller
// that only shows the reason.
class DeckError : public AppError {
 public:
  DeckError(DeckFault fault, UiText reason, int code = 0)
      : AppError(std::move(reason)), fault_(fault), code_(code) {}
  // The system's refusal, in its own words.
  static DeckError Unreadable(const Status& status) {
    return DeckError(DeckFault::kUnreadable, UiText::Narrow(status.reason()), status.code());
  }

  DeckFault fault() const { return fault_; }
  int code() const { return code_; }  // the errno of kUnreadable, else 0

 private:
  DeckFault fault_;
  int code_;
};
