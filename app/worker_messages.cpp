/*
 * Packs decks, texts and questions into byte strings for a worker's channel and takes them apart
 * again. A string travels as an eight-byte length and then its bytes. The Take functions cut what
 * they read off the front of the view, so they must be called in the order of the matching Put
 * calls.
 */
#include "app/worker_messages.h"

#include <cstdint>
#include <cstring>

namespace worker_message {
namespace {

void PutSize(std::string& out, std::uint64_t size) {
  // The machine's own byte order is enough, since both ends run on the same machine.
  out.append(reinterpret_cast<const char*>(&size), sizeof size);
}

bool TakeSize(std::string_view& in, std::uint64_t& size) {
  if (in.size() < sizeof size) return false;
  // Copied rather than cast, as the view may start at an unaligned address.
  std::memcpy(&size, in.data(), sizeof size);
  in.remove_prefix(sizeof size);
  return true;
}

}  // namespace

void PutString(std::string& out, std::string_view bytes) {
  PutSize(out, bytes.size());
  out += bytes;
}

bool TakeString(std::string_view& in, std::string& bytes) {
  std::uint64_t size = 0;
  // A length beyond the bytes left is refused, though the length itself is then already taken off.
  if (!TakeSize(in, size) || size > in.size()) return false;
  bytes = std::string(in.substr(0, size));
  in.remove_prefix(size);
  return true;
}

void PutText(std::string& out, const UiText& text) {
  PutSize(out, text.pieces().size());
  for (const UiText::Piece& piece : text.pieces()) {
    out += piece.encoding == UiText::Encoding::kOwnUtf8 ? 'o' : 'n';
    PutString(out, piece.bytes);
  }
}

UiText TakeText(std::string_view& in) {
  UiText text;
  std::uint64_t count = 0;
  if (!TakeSize(in, count)) return text;
  // Stops when the bytes run out, whatever the count says; the pieces read so far are kept.
  for (std::uint64_t i = 0; i < count && !in.empty(); ++i) {
    const char encoding = in.front();
    in.remove_prefix(1);
    std::string bytes;
    if (!TakeString(in, bytes)) break;
    text += encoding == 'o' ? UiText::Own(bytes) : UiText::Narrow(bytes);
  }
  return text;
}

std::string DeckMessage(const DeckEntry& deck) {
  std::string message(1, kDeck);
  PutString(message, deck.path);
  PutString(message, deck.shown);
  PutString(message, deck.mirrored);
  message += deck.fromStdin ? '1' : '0';
  return message;
}

// On false, `deck` may be partly filled: strings read before the failure stay in it.
bool TakeDeck(std::string_view in, DeckEntry& deck) {
  if (in.empty() || in.front() != kDeck) return false;
  in.remove_prefix(1);
  if (!TakeString(in, deck.path) || !TakeString(in, deck.shown) || !TakeString(in, deck.mirrored) ||
      in.empty())
    return false;
  deck.fromStdin = in.front() == '1';
  return true;
}

}  // namespace worker_message

using namespace worker_message;

void ChannelUserInterface::ShowMessage(const UiText& text) {
  std::string message(1, kMessage);
  PutText(message, text);
  channel_.Send(message);
}

void ChannelUserInterface::ShowReport(const UiText& text, const UiText& caption) {
  std::string message(1, kReport);
  PutText(message, text);
  PutText(message, caption);
  channel_.Send(message);
}

bool ChannelUserInterface::Confirm(const UiText& question) {
  std::string message(1, kQuestion);
  PutText(message, question);
  channel_.Send(message);
  std::string answer;
  // A closed channel counts as a no, like any answer but "a1".
  return channel_.Receive(answer) && answer == std::string{kAnswer, '1'};
}
