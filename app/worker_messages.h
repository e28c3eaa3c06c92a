// What the batch and its workers say to each other over a worker's channel.
// Each message starts with its kind; texts keep their pieces' encodings.
#pragma once

#include <string>
#include <string_view>

#include "app/command_deck.h"
#include "common/ui_text.h"
#include "common/user_interface.h"
#include "platform/posix/command/worker_posix.h"

namespace worker_message {

// The first byte of each message.
enum Kind : char {
  // batch → worker
  kDeck = 'd',    // run this deck
  kAnswer = 'a',  // the answer to the last question: "a1" yes, "a0" no
  // worker → batch
  kMessage = 'm',
  kReport = 'r',
  kQuestion = 'q',
  kNotes = 'n',  // the deck's notes for standard output
  kEnd = 'x',    // the deck's end: DeckEnd, then '1' when an archiver reported
};

void PutString(std::string& out, std::string_view bytes);
bool TakeString(std::string_view& in, std::string& bytes);
void PutText(std::string& out, const UiText& text);
UiText TakeText(std::string_view& in);

std::string DeckMessage(const DeckEntry& deck);
bool TakeDeck(std::string_view in, DeckEntry& deck);

}  // namespace worker_message

// The user interface of a deck run in a worker: everything goes to the batch,
// which shows it; a question waits for the batch's answer.
class ChannelUserInterface : public UserInterface {
 public:
  explicit ChannelUserInterface(const platform::posix::Channel& channel) : channel_(channel) {}
  void ShowMessage(const UiText& text) override;
  void ShowError(const UiText& text) override { ShowMessage(text); }
  void ShowReport(const UiText& text, const UiText& caption) override;
  bool Confirm(const UiText& question) override;

 private:
  const platform::posix::Channel& channel_;
};
