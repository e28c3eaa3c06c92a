// The decoder looks at lead bytes only: continuation bytes give their low six
// bits whatever their top bits hold, and bytes missing at the end of the
// input read as zero. The UTF-16 it produces goes to the platform in
// fixed-size chunks, so a large notes part never needs two units per input
// byte at once.

#include "notes/utf8_to_ansi.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/app_error.h"
#include "platform/platform.h"

namespace {

constexpr std::size_t kChunkUnits = 32 * 1024;

[[noreturn]] void RaiseUnknownCode() { throw AppError(UiText::Own("UTF-8 Unknown code.")); }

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
    const std::uint32_t b0 = ByteAt<kGuarded>(pos_);
    if (b0 == 0) return false;
    if (b0 < 0x80) {
      Put(static_cast<char16_t>(b0));
      pos_ += 1;
    } else if (b0 < 0xC0) {
      RaiseUnknownCode();
    } else if (b0 < 0xE0) {
      Put(static_cast<char16_t>(((b0 & 0x1F) << 6) | (ByteAt<kGuarded>(pos_ + 1) & 0x3F)));
      pos_ += 2;
    } else if (b0 < 0xF0) {
      Put(static_cast<char16_t>(((b0 & 0x0F) << 12) | ((ByteAt<kGuarded>(pos_ + 1) & 0x3F) << 6) |
                                (ByteAt<kGuarded>(pos_ + 2) & 0x3F)));
      pos_ += 3;
    } else if (b0 < 0xF8) {
      const std::uint32_t cp = ((b0 & 0x07) << 18) | ((ByteAt<kGuarded>(pos_ + 1) & 0x3F) << 12) |
                               ((ByteAt<kGuarded>(pos_ + 2) & 0x3F) << 6) |
                               (ByteAt<kGuarded>(pos_ + 3) & 0x3F);
      if (cp < 0x10000 || cp > 0x10FFFF) {
        // No surrogate pair can carry it.
        Put(char16_t{0xFFFD});
      } else {
        PutPair(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)),
                static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
      }
      pos_ += 4;
    } else {
      RaiseUnknownCode();
    }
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

}  // namespace

std::string Utf8ToAnsi(std::string_view text) { return Decoder(text).Run(); }
