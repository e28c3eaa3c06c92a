// A user interface for tests: records every box it is asked to show and
// answers confirmations from a queue (Cancel when the queue is empty).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "common/user_interface.h"

class RecordingUi : public platform::UserInterface {
 public:
  struct Shown {
    std::string kind;     // "message", "confirm", "report" or "error"
    std::string text;     // the pieces' bytes joined
    std::string caption;  // reports only
  };

  RecordingUi() { platform::SetUi(this); }
  ~RecordingUi() override { platform::SetUi(nullptr); }

  void ShowMessage(const UiText& text) override;
  bool Confirm(const UiText& question) override;
  void ShowReport(const UiText& text, const UiText& caption) override;
  void ShowError(const UiText& text) override;

  std::deque<bool> answers;
  std::vector<Shown> shown;
};
