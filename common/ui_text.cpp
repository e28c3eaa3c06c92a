/*
 * Builds, joins and reads texts made of encoded pieces. The factories drop empty input, so no
 * piece is ever empty; empty() and LastByte() rely on that.
 */
#include "common/ui_text.h"

UiText UiText::Own(std::string_view utf8) {
  UiText text;
  if (!utf8.empty()) text.pieces_.push_back({Encoding::kOwnUtf8, std::string(utf8)});
  return text;
}

UiText UiText::Narrow(std::string_view systemCodePageBytes) {
  UiText text;
  if (!systemCodePageBytes.empty())
    text.pieces_.push_back({Encoding::kSystemCodePage, std::string(systemCodePageBytes)});
  return text;
}

// Neighbouring code page pieces merge into one, so Narrow("a") + Narrow("b") has one piece, while
// two own texts stay two.
UiText& UiText::operator+=(const UiText& other) {
  for (const Piece& piece : other.pieces_) {
    // Each own text stays a piece of its own: it is the key under which its
    // translation is found.
    if (!pieces_.empty() && pieces_.back().encoding == piece.encoding &&
        piece.encoding == Encoding::kSystemCodePage)
      pieces_.back().bytes += piece.bytes;
    else
      pieces_.push_back(piece);
  }
  return *this;
}

bool UiText::empty() const { return pieces_.empty(); }

unsigned char UiText::LastByte() const {
  return pieces_.empty() ? 0 : static_cast<unsigned char>(pieces_.back().bytes.back());
}

std::string UiText::JoinedBytes() const {
  std::string joined;
  for (const Piece& piece : pieces_) joined += piece.bytes;
  return joined;
}

UiText WithClosingPeriod(const UiText& text) {
  // A text ending in "." or a lower byte, such as ")" (0x29), stays unchanged; one ending in "。"
  // (last byte 0x82 in UTF-8) gets the period.
  if (text.empty() || text.LastByte() <= '.') return text;
  return text + UiText::Own(".");
}
