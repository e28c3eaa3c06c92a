// Message boxes and the confirmation dialog, as the program sees them. Each
// platform supplies one; tests hand in their own to answer questions and
// record texts. Whoever needs it is given it (a deck run, the archiver routes).
#pragma once

#include "common/ui_text.h"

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
