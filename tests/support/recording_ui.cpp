/*
 * Each call is appended to one list in the order it happens, so a test can check both the texts
 * and their sequence.
 */
#include "support/recording_ui.h"

void RecordingUi::ShowMessage(const UiText& text) {
  shown.push_back({"message", text.JoinedBytes(), ""});
}

bool RecordingUi::Confirm(const UiText& question) {
  shown.push_back({"confirm", question.JoinedBytes(), ""});
  // Checked first because front() on an empty deque is undefined; the question is recorded either
  // way.
  if (answers.empty()) return false;
  const bool answer = answers.front();
  answers.pop_front();
  return answer;
}

void RecordingUi::ShowReport(const UiText& text, const UiText& caption) {
  shown.push_back({"report", text.JoinedBytes(), caption.JoinedBytes()});
}

void RecordingUi::ShowError(const UiText& text) {
  shown.push_back({"error", text.JoinedBytes(), ""});
}
