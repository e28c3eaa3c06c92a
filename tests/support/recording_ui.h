// A user interface for tests: records every box it is asked to show and
// answers confirmations from a queue (Cancel when the queue is empty).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "common/user_interface.h"

class RecordingUi : public UserInterface {
 public:
  struct Shown {
    std::string kind;     // "message", "confirm", "report" or "error"
    std::string text;     // the pieces' bytes joined
    std::string caption;  // reports only
  };

  void ShowMessage(const UiText& text) override;
  bool Confirm(const UiText& question) override;
  void ShowReport(const UiText& text, const UiText& caption) override;
  void ShowError(const UiText& text) override;

  std::deque<bool> answers;
  std::vector<Shown> shown;
};
