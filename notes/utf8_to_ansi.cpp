// The decoder looks at lead bytes only: continuation bytes give their low six
// bits whatever their top bits hold, and bytes missing at the end of the
// input read as zero. The UTF-16 it produces goes to the platform in
// fixed-size chunks, so a large notes part never needs two units per input
// byte at once. Where the platform's conversion gives UTF-8, the same result
// is computed directly from the UTF-8 input, over the input itself.

#include "notes/utf8_to_ansi.h"
#include "notes/utf8_append.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "common/app_error.h"
#include "platform/platform.h"

namespace {

constexpr std::size_t kChunkUnits = 32 * 1024;

[[noreturn]] void RaiseUnknownCode() { throw AppError(UiText::Own("UTF-8 Unknown code.")); }

// One sequence as both conversions read it.
struct Sequence {
  std::uint32_t value;  // a UTF-16 unit, or a code point above U+FFFF
  std::size_t length;   // 0 at a zero byte, where decoding stops
};

// The one UTF-8 decoding of this file: the lead byte alone says how many
// bytes follow, and each of them gives its low six bits. `byte(k)` is the
// sequence's k-th byte.
template <class ByteOf>
Sequence DecodeSequence(ByteOf byte) {
  const std::uint32_t b0 = byte(0);
  if (b0 == 0) return {0, 0};
  if (b0 < 0x80) return {b0, 1};
  if (b0 < 0xC0) RaiseUnknownCode();
  if (b0 < 0xE0) return {((b0 & 0x1F) << 6) | (byte(1) & 0x3F), 2};
  if (b0 < 0xF0) return {((b0 & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F), 3};
  if (b0 < 0xF8) {
    const std::uint32_t cp =
        ((b0 & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
    // No surrogate pair can carry a code point outside the supplementary planes.
    return {cp < 0x10000 || cp > 0x10FFFF ? 0xFFFDu : cp, 4};
  }
  RaiseUnknownCode();
}

class Decoder {
 public:
  explicit Decoder(std::string_view text)
      : bytes_(reinterpret_cast<const unsigned char*>(text.data())), size_(text.size()) {
    result_.reserve(text.size() + 16);
    platform::AdviseLargeBuffer(result_.data(), result_.capacity());
    chunk_.resize(kChunkUnits);
  }

  std::string Run() {
    // The unchecked loop needs the three bytes after a lead byte in range;
    // the last few sequences read through the zero guard instead.
    const std::size_t safeEnd = size_ >= 3 ? size_ - 3 : 0;
    while (pos_ < safeEnd) {
      if (AsciiRun()) continue;
      if (!Step<false>()) return Finish();
    }
    while (Step<true>()) {
    }
    return Finish();
  }

 private:
  // A byte past the end of the input reads as zero.
  template <bool kGuarded>
  std::uint32_t ByteAt(std::size_t i) const {
    if constexpr (kGuarded) return i < size_ ? bytes_[i] : 0u;
    return bytes_[i];
  }

  // Markup is mostly ASCII: eight non-zero ASCII bytes at once when they fit.
  bool AsciiRun() {
    if (ended_ || size_ - pos_ < 8 || kChunkUnits - used_ < 8) return false;
    std::uint64_t word;
    std::memcpy(&word, bytes_ + pos_, 8);
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    constexpr std::uint64_t kLowBits = 0x0101010101010101u;
    // With every top bit clear, a zero byte is what borrows into its top bit.
    if ((word & kHighBits) != 0 || ((word - kLowBits) & kHighBits) != 0) return false;
    for (int k = 0; k < 8; ++k) chunk_[used_ + k] = static_cast<char16_t>(bytes_[pos_ + k]);
    used_ += 8;
    pos_ += 8;
    return true;
  }

  // Decodes one sequence; false when a zero byte stands where it would start.
  template <bool kGuarded>
  bool Step() {
    const Sequence sequence =
        DecodeSequence([this](std::size_t k) { return ByteAt<kGuarded>(pos_ + k); });
    if (sequence.length == 0) return false;
    if (sequence.value < 0x10000) {
      Put(static_cast<char16_t>(sequence.value));
    } else {
      const std::uint32_t above = sequence.value - 0x10000;
      PutPair(static_cast<char16_t>(0xD800 + (above >> 10)),
              static_cast<char16_t>(0xDC00 + (above & 0x3FF)));
    }
    pos_ += sequence.length;
    return true;
  }

  void Put(char16_t unit) {
    if (ended_) return;
    if (unit == 0) {
      // The conversion stops at the first zero unit; decoding still goes on
      // so that a bad lead byte further on raises the error.
      Flush();
      ended_ = true;
      return;
    }
    if (used_ == kChunkUnits) MakeRoom();
    chunk_[used_++] = unit;
  }

  // A surrogate pair never straddles two chunks.
  void PutPair(char16_t high, char16_t low) {
    if (ended_) return;
    if (used_ + 2 > kChunkUnits) MakeRoom();
    chunk_[used_++] = high;
    chunk_[used_++] = low;
  }

  // Converts the full chunk, except a high surrogate at its end: that waits
  // for the unit after it, so that a pair written as two three-byte halves
  // gives one character wherever it falls.
  void MakeRoom() {
    const char16_t last = chunk_[used_ - 1];
    if (last < 0xD800 || last > 0xDBFF) return Flush();
    --used_;
    Flush();
    chunk_[used_++] = last;
  }

  void Flush() {
    if (used_ == 0) return;
    result_ += platform::WideToNarrow(chunk_.data(), used_);
    used_ = 0;
  }

  std::string Finish() {
    if (!ended_) Flush();
    return std::move(result_);
  }

  const unsigned char* bytes_;
  std::size_t size_;
  std::size_t pos_ = 0;
  std::vector<char16_t> chunk_;
  std::size_t used_ = 0;
  bool ended_ = false;
  std::string result_;
};

// What Decoder and the platform's UTF-8 conversion give together, written
// over the input: well-formed sequences stay as they are, and every other
// one becomes what its UTF-16 units re-encode to. No sequence gives more
// bytes than it takes, so the output never overtakes the input; the last
// three bytes, where the decoder reads zeros past the end, are decoded from
// a copy.
class Utf8Rewriter {
 public:
  Utf8Rewriter(std::string& buffer, std::size_t from, std::size_t to)
      : buffer_(buffer),
        data_(reinterpret_cast<unsigned char*>(buffer.data())),
        pos_(from),
        end_(to),
        runStart_(from) {}

  std::string Run() {
    const std::size_t safeEnd = end_ - pos_ >= 3 ? end_ - 3 : pos_;
    while (pos_ < safeEnd) {
      if (!ended_ && pending_ == 0 && SkipValid(safeEnd)) continue;
      if (!Special(data_, pos_)) return Finish({});
    }
    // The tail, padded with the zeros the decoder reads past the end.
    unsigned char tail[8] = {};
    const std::size_t tailSize = end_ > pos_ ? end_ - pos_ : 0;
    std::memcpy(tail, data_ + pos_, tailSize);
    Flush(pos_);
    std::string tailOut;
    std::size_t at = 0;
    while (at < tailSize) {
      std::string piece;
      if (!SpecialInto(tail, at, piece)) break;
      tailOut += piece;
    }
    return Finish(tailOut);
  }

 private:
  // Steps over well-formed sequences (and non-zero ASCII) before `limit`;
  // false when the sequence at pos_ is not one.
  bool SkipValid(std::size_t limit) {
    const std::size_t start = pos_;
    for (;;) {
      while (pos_ + 8 <= limit) {
        std::uint64_t word;
        std::memcpy(&word, data_ + pos_, 8);
        constexpr std::uint64_t kHighBits = 0x8080808080808080u;
        constexpr std::uint64_t kLowBits = 0x0101010101010101u;
        if ((word & kHighBits) != 0 || ((word - kLowBits) & kHighBits) != 0) break;
        pos_ += 8;
      }
      if (pos_ >= limit) break;
      const std::size_t n = ValidLength(data_ + pos_);
      if (n == 0) break;
      pos_ += n;
    }
    return pos_ != start;
  }

  // The length of the well-formed sequence at `p` (which has three bytes
  // after it), 0 for anything else, a zero byte included.
  static std::size_t ValidLength(const unsigned char* p) {
    const unsigned b0 = p[0];
    if (b0 < 0x80) return b0 != 0 ? 1 : 0;
    auto cont = [](unsigned b) { return (b & 0xC0) == 0x80; };
    if (b0 < 0xC2) return 0;
    if (b0 < 0xE0) return cont(p[1]) ? 2 : 0;
    if (b0 < 0xF0) {
      const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80;
      const unsigned hi = b0 == 0xED ? 0x9F : 0xBF;
      return p[1] >= lo && p[1] <= hi && cont(p[2]) ? 3 : 0;
    }
    if (b0 < 0xF5) {
      const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80;
      const unsigned hi = b0 == 0xF4 ? 0x8F : 0xBF;
      return p[1] >= lo && p[1] <= hi && cont(p[2]) && cont(p[3]) ? 4 : 0;
    }
    return 0;
  }

  // Moves the well-formed bytes since the last rewritten sequence up to `to`
  // to the output.
  void Flush(std::size_t to) {
    if (out_ != runStart_ && to > runStart_)
      std::memmove(data_ + out_, data_ + runStart_, to - runStart_);
    out_ += to - runStart_;
    runStart_ = to;
  }

  // Decodes the sequence at bytes[at] and writes what it gives over the
  // input; false at a zero byte, where decoding stops.
  bool Special(const unsigned char* bytes, std::size_t& at) {
    Flush(at);
    std::string piece;
    if (!SpecialInto(bytes, at, piece)) return false;
    std::memcpy(data_ + out_, piece.data(), piece.size());
    out_ += piece.size();
    runStart_ = at;
    return true;
  }

  bool SpecialInto(const unsigned char* bytes, std::size_t& at, std::string& piece) {
    const Sequence sequence =
        DecodeSequence([&](std::size_t k) { return std::uint32_t{bytes[at + k]}; });
    if (sequence.length == 0) return false;
    if (sequence.value < 0x10000) {
      Unit(sequence.value, piece);
    } else if (!ended_) {
      // A pair of its own: a high surrogate before it stays alone.
      if (pending_ != 0) Encode(0xFFFD, piece);
      pending_ = 0;
      Encode(sequence.value, piece);
    }
    at += sequence.length;
    return true;
  }

  // One UTF-16 unit as the platform's conversion writes it: a high surrogate
  // waits for the unit after it, a surrogate without its partner gives
  // U+FFFD, and a zero unit ends the text.
  void Unit(std::uint32_t unit, std::string& piece) {
    if (ended_) return;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (pending_ != 0) {
      const std::uint32_t high = std::exchange(pending_, 0);
      if (low) return Encode(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00), piece);
      Encode(0xFFFD, piece);
    }
    if (unit == 0) {
      ended_ = true;
    } else if (unit >= 0xD800 && unit <= 0xDBFF) {
      pending_ = unit;
    } else {
      Encode(low ? 0xFFFD : unit, piece);
    }
  }

  static void Encode(std::uint32_t cp, std::string& piece) { AppendUtf8(cp, piece); }

  // Ends the text: after the bytes moved so far and `tail`, a high
  // surrogate still waiting gives U+FFFD.
  std::string Finish(const std::string& tail) {
    Flush(std::max(runStart_, std::min(pos_, end_)));
    std::string last = tail;
    if (!ended_ && pending_ != 0) Encode(0xFFFD, last);
    buffer_.resize(out_);
    buffer_ += last;
    return std::move(buffer_);
  }

  std::string& buffer_;
  unsigned char* data_;
  std::size_t pos_;
  std::size_t end_;
  std::size_t runStart_;       // first input byte not yet moved to the output
  std::size_t out_ = 0;        // output bytes so far, from the buffer's start
  std::uint32_t pending_ = 0;  // a high surrogate waiting for its partner
  bool ended_ = false;         // a zero unit was met: nothing more is written
};

}  // namespace

std::string Utf8ToAnsiThroughWide(std::string_view text) { return Decoder(text).Run(); }

std::string Utf8ToAnsiInPlace(std::string buffer, std::size_t from, std::size_t to) {
  if (!platform::WideToNarrowIsUtf8())
    return Utf8ToAnsiThroughWide(std::string_view(buffer).substr(from, to - from));
  return Utf8Rewriter(buffer, from, to).Run();
}

std::string PartToAnsi(platform::FileContent& part, std::string_view text) {
  if (!platform::WideToNarrowIsUtf8() || text.empty()) return Utf8ToAnsiThroughWide(text);
  const std::size_t from = static_cast<std::size_t>(text.data() - part.bytes().data());
  return Utf8ToAnsiInPlace(part.TakeBytes(), from, from + text.size());
}

std::string Utf8ToAnsi(std::string_view text) {
  if (!platform::WideToNarrowIsUtf8()) return Utf8ToAnsiThroughWide(text);
  return Utf8ToAnsiInPlace(std::string(text), 0, text.size());
}
