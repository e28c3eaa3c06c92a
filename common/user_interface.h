// Message boxes and the confirmation dialog. The platform supplies the real
// ones; tests put their own in place to answer questions and record texts.
#pragma once

#include "common/ui_text.h"

namespace platform {

class UserInterface {
 public:
  virtual ~UserInterface() = default;
  // Plain message box: no icon, the application title as caption, OK.
  virtual void ShowMessage(const UiText& text) = 0;
  // Warning dialog captioned "警告" with OK and Cancel; true for OK.
  virtual bool Confirm(const UiText& question) = 0;
  // An archiver's report, with the archiver's own caption.
  virtual void ShowReport(const UiText& text, const UiText& caption) = 0;
  // Error box: error icon, application title, text shown as given.
  virtual void ShowError(const UiText& text) = 0;
};

// The interface in use: the platform's unless a test has put another in place.
UserInterface& Ui();
// Puts `ui` in place; nullptr restores the platform's.
void SetUi(UserInterface* ui);

}  // namespace platform
