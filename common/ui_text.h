// A text for the user, made of pieces in two encodings: the program's own
// texts (UTF-8 in the source) and narrow texts in the system code page (deck
// paths, archiver reports). Each platform converts the pieces once, where the
// text is shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class UiText {
 public:
  enum class Encoding { kOwnUtf8, kSystemCodePage };
  struct Piece {
    Encoding encoding;
    std::string bytes;
  };

  UiText() = default;
  static UiText Own(std::string_view utf8);
  static UiText Narrow(std::string_view systemCodePageBytes);

  UiText& operator+=(const UiText& other);
  friend UiText operator+(UiText left, const UiText& right) { return left += right; }

  const std::vector<Piece>& pieces() const { return pieces_; }
  bool empty() const;
  // Last byte of the text, or 0 when it is empty.
  unsigned char LastByte() const;
  // The pieces' bytes joined, for tests and logs.
  std::string JoinedBytes() const;

 private:
  std::vector<Piece> pieces_;
};

// An error box appends "." when the text's last character sorts after "."
// byte-wise: every multi-byte character and every single byte above 0x2E.
// Looking at the last byte alone is enough, in UTF-8 and in double-byte code
// pages alike, since their trailing bytes all lie above 0x2E.
UiText WithClosingPeriod(const UiText& text);
