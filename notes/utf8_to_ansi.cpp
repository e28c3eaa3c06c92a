// A well-formed sequence is decoded as UTF-8 (common/utf8.h); any other is
// read by its lead byte alone: continuation bytes give their low six bits
// whatever their top bits hold, and bytes missing at the end of the input
// read as zero. The UTF-16 it produces goes to the platform in
// fixed-size chunks, so a large notes part never needs two units per input
// byte at once. Where the platform's conversion gives UTF-8, the same result
// is computed directly from the UTF-8 input, over the input itself.

#include "notes/utf8_to_ansi.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "common/utf8.h"
#include "platform/platform.h"

namespace {

constexpr std::size_t kChunkUnits = 32 * 1024;

// A byte that cannot start a sequence ends the conversion with this failure.
Status UnknownCode() { return Status::Failure(Fault::kOther, UiText::Own("UTF-8 Unknown code.")); }

// One sequence as both conversions read it.
struct Sequence {
  std::uint32_t value;  // a UTF-16 unit, or a code point above U+FFFF
  std::size_t length;   // 0 where decoding stops: at a zero byte or an unknown one

  // The value of a byte that cannot start a sequence, above every code point.
  static constexpr std::uint32_t kUnknown = 0xFFFFFFFF;
  bool unknown() const { return value == kUnknown; }
};

// The sequence at `p`, which has at least three bytes after it (zeros past
// the end of the input). A well-formed one is what it encodes; any other is
// read by its lead byte alone, as the Windows program reads it: the lead
// says how many bytes follow, and each of them gives its low six bits.
Sequence DecodeSequence(const unsigned char* p, const unsigned char* end) {
  const utf8::Sequence sequence = utf8::Decode(p, end);
  if (sequence.valid) return {sequence.codePoint, sequence.codePoint == 0 ? 0 : sequence.length};
  const std::size_t length = utf8::LengthByLead(p[0]);
  if (length == 0) return {Sequence::kUnknown, 0};
  const std::uint32_t value = utf8::ValueByLead(p[0], length, p + 1);
  // No surrogate pair can carry a code point outside the supplementary planes.
  if (length == 4 && (value < 0x10000 || value > 0x10FFFF)) return {0xFFFD, 4};
  return {value, length};
}

// The last bytes of an input, followed by the zeros the decoder reads past
// its end.
class PaddedTail {
 public:
  PaddedTail(const unsigned char* bytes, std::size_t size) : size_(size) {
    std::memcpy(bytes_, bytes, size);
  }
  const unsigned char* begin() const { return bytes_; }
  const unsigned char* end() const { return bytes_ + size_; }

 private:
  unsigned char bytes_[8] = {};
  std::size_t size_;
};

class Decoder {
 public:
  Decoder(std::string_view text, platform::NarrowConverter& converter)
      : bytes_(reinterpret_cast<const unsigned char*>(text.data())),
        size_(text.size()),
        converter_(converter) {
    result_.reserve(text.size() + 16);
    platform::AdviseLargeBuffer(result_.data(), result_.capacity());
    chunk_.resize(kChunkUnits);
  }

  Result<std::string> Run() {
    // The loop reads up to three bytes after a lead byte in place; the last
    // few sequences are read from a padded copy.
    const std::size_t safeEnd = size_ >= 3 ? size_ - 3 : 0;
    while (pos_ < safeEnd) {
      if (AsciiRun()) continue;
      const std::size_t length = Step(bytes_ + pos_, bytes_ + size_);
      if (length == 0) return Finish();
      pos_ += length;
    }
    if (pos_ < size_) {
      const PaddedTail tail(bytes_ + pos_, size_ - pos_);
      const unsigned char* at = tail.begin();
      while (at < tail.end()) {
        const std::size_t length = Step(at, tail.end());
        if (length == 0) break;
        at += length;
      }
    }
    return Finish();
  }

 private:
  // Markup is mostly ASCII: a run of non-zero ASCII bytes goes to the chunk
  // as it is, as far as the chunk has room.
  bool AsciiRun() {
    if (ended_) return false;
    const unsigned char* start = bytes_ + pos_;
    const std::size_t room = std::min(kChunkUnits - used_, size_ - pos_);
    const std::size_t n =
        static_cast<std::size_t>(utf8::SkipNonZeroAscii(start, start + room) - start);
    if (n == 0) return false;
    std::copy(start, start + n, chunk_.begin() + static_cast<std::ptrdiff_t>(used_));
    used_ += n;
    pos_ += n;
    return true;
  }

  // Decodes the sequence at `p`; its length, 0 when a zero byte or an
  // unknown one stands where it would start.
  std::size_t Step(const unsigned char* p, const unsigned char* end) {
    const Sequence sequence = DecodeSequence(p, end);
    if (sequence.length == 0) {
      unknown_ = sequence.unknown();
      return 0;
    }
    if (sequence.value < 0x10000) {
      Put(static_cast<char16_t>(sequence.value));
    } else {
      const std::uint32_t above = sequence.value - 0x10000;
      PutPair(static_cast<char16_t>(0xD800 + (above >> 10)),
              static_cast<char16_t>(0xDC00 + (above & 0x3FF)));
    }
    return sequence.length;
  }

  void Put(char16_t unit) {
    if (ended_) return;
    if (unit == 0) {
      // The conversion stops at the first zero unit; decoding still goes on
      // so that a bad lead byte further on fails the conversion.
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
    result_ += converter_.Convert(chunk_.data(), used_);
    used_ = 0;
  }

  Result<std::string> Finish() {
    if (unknown_) return Result<std::string>::Error(UnknownCode());
    if (!ended_) Flush();
    return Result<std::string>::Of(std::move(result_));
  }

  const unsigned char* bytes_;
  std::size_t size_;
  platform::NarrowConverter& converter_;
  std::size_t pos_ = 0;
  std::vector<char16_t> chunk_;
  std::size_t used_ = 0;
  bool ended_ = false;
  bool unknown_ = false;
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

  Result<std::string> Run() {
    const std::size_t safeEnd = end_ - pos_ >= 3 ? end_ - 3 : pos_;
    while (pos_ < safeEnd) {
      if (!ended_ && pending_ == 0 && SkipValid(safeEnd)) continue;
      if (!Special(pos_)) return Finish({});
    }
    const PaddedTail tail(data_ + pos_, end_ > pos_ ? end_ - pos_ : 0);
    Flush(pos_);
    std::string tailOut;
    const unsigned char* at = tail.begin();
    while (at < tail.end()) {
      std::string piece;
      if (!SpecialInto(at, tail.end(), piece)) break;
      tailOut += piece;
    }
    return Finish(tailOut);
  }

 private:
  // Steps over well-formed sequences (and non-zero ASCII) that start
  // before `limit`; false when the sequence at pos_ is not one.
  bool SkipValid(std::size_t limit) {
    const unsigned char* const start = data_ + pos_;
    const unsigned char* const stop = data_ + limit;
    const unsigned char* const end = data_ + end_;
    const unsigned char* p = start;
    for (;;) {
      p = utf8::SkipNonZeroAscii(p, stop);
      if (p >= stop || *p == 0) break;
      if (utf8::IsPlainThreeByte(p, end)) {
        p += 3;
        continue;
      }
      const utf8::Sequence sequence = utf8::Decode(p, end);
      if (!sequence.valid) break;
      p += sequence.length;
    }
    pos_ = static_cast<std::size_t>(p - data_);
    return p != start;
  }

  // Moves the well-formed bytes since the last rewritten sequence up to `to`
  // to the output.
  void Flush(std::size_t to) {
    if (out_ != runStart_ && to > runStart_)
      std::memmove(data_ + out_, data_ + runStart_, to - runStart_);
    out_ += to - runStart_;
    runStart_ = to;
  }

  // Decodes the sequence at data_[at] and writes what it gives over the
  // input; false where decoding stops.
  bool Special(std::size_t& at) {
    Flush(at);
    std::string piece;
    const unsigned char* p = data_ + at;
    if (!SpecialInto(p, data_ + end_, piece)) return false;
    at = static_cast<std::size_t>(p - data_);
    std::memcpy(data_ + out_, piece.data(), piece.size());
    out_ += piece.size();
    runStart_ = at;
    return true;
  }

  // Decodes the sequence at `at` (with three bytes after it) into `piece`
  // and steps over it; false at a zero byte or an unknown one.
  bool SpecialInto(const unsigned char*& at, const unsigned char* end, std::string& piece) {
    const Sequence sequence = DecodeSequence(at, end);
    if (sequence.length == 0) {
      unknown_ = sequence.unknown();
      return false;
    }
    if (sequence.value < 0x10000) {
      Unit(sequence.value, piece);
    } else if (!ended_) {
      // A pair of its own: a high surrogate before it stays alone.
      if (pending_ != 0) utf8::Append(0xFFFD, piece);
      pending_ = 0;
      utf8::Append(sequence.value, piece);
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
      if (low) return utf8::Append(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00), piece);
      utf8::Append(0xFFFD, piece);
    }
    if (unit == 0) {
      ended_ = true;
    } else if (unit >= 0xD800 && unit <= 0xDBFF) {
      pending_ = unit;
    } else {
      utf8::Append(low ? 0xFFFD : unit, piece);
    }
  }

  // Ends the text: after the bytes moved so far and `tail`, a high
  // surrogate still waiting gives U+FFFD.
  Result<std::string> Finish(const std::string& tail) {
    if (unknown_) return Result<std::string>::Error(UnknownCode());
    Flush(std::max(runStart_, std::min(pos_, end_)));
    std::string last = tail;
    if (!ended_ && pending_ != 0) utf8::Append(0xFFFD, last);
    buffer_.resize(out_);
    buffer_ += last;
    return Result<std::string>::Of(std::move(buffer_));
  }

  std::string& buffer_;
  unsigned char* data_;
  std::size_t pos_;
  std::size_t end_;
  std::size_t runStart_;       // first input byte not yet moved to the output
  std::size_t out_ = 0;        // output bytes so far, from the buffer's start
  std::uint32_t pending_ = 0;  // a high surrogate waiting for its partner
  bool ended_ = false;         // a zero unit was met: nothing more is written
  bool unknown_ = false;       // decoding stopped at a byte that starts no sequence
};

}  // namespace

Result<std::string> Utf8ToAnsiThroughWide(std::string_view text,
                                          platform::NarrowConverter& converter) {
  return Decoder(text, converter).Run();
}

Result<std::string> Utf8ToAnsiInPlace(std::string buffer, std::size_t from, std::size_t to,
                                      platform::NarrowConverter& converter) {
  if (!converter.codePage().convertsAsUtf8())
    return Utf8ToAnsiThroughWide(std::string_view(buffer).substr(from, to - from), converter);
  return Utf8Rewriter(buffer, from, to).Run();
}

Result<std::string> PartToAnsi(platform::FileContent& part, std::string_view text,
                               platform::NarrowConverter& converter) {
  if (!converter.codePage().convertsAsUtf8() || text.empty())
    return Utf8ToAnsiThroughWide(text, converter);
  const std::size_t from = static_cast<std::size_t>(text.data() - part.bytes().data());
  return Utf8ToAnsiInPlace(part.TakeBytes(), from, from + text.size(), converter);
}

Result<std::string> Utf8ToAnsi(std::string_view text, platform::NarrowConverter& converter) {
  if (!converter.codePage().convertsAsUtf8()) return Utf8ToAnsiThroughWide(text, converter);
  return Utf8ToAnsiInPlace(std::string(text), 0, text.size(), converter);
}
