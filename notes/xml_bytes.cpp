/*
 * Chooses a part's encoding from its first bytes, decodes what follows the byte-order mark to
 * UTF-8, and then compares the XML declaration with that choice. The declaration comes last
 * because it is searched as UTF-8 text, and it never changes how the bytes are read. Both decoders
 * count bad sequences in one shared tally, with offsets from the start of the part, mark included.
 * Mismatches and bad bytes are reported beside the text, so such input still gives a result.
 */
#include "notes/xml_bytes.h"

#include <cstdint>

#include "common/utf8.h"
#include "notes/xml_scanner.h"

namespace {

enum class Encoding { kUtf8, kUtf16Le, kUtf16Be };

const char* Name(Encoding encoding) {
  switch (encoding) {
    case Encoding::kUtf8: return "UTF-8";
    case Encoding::kUtf16Le: return "UTF-16LE";
    case Encoding::kUtf16Be: return "UTF-16BE";
  }
  return "";
}

constexpr std::uint32_t kReplacement = 0xFFFD;

// Counts the replaced sequences and remembers where the first one was.
struct Invalid {
  std::size_t count = 0;
  std::size_t offset = 0;
  void At(std::size_t at) {
    if (count++ == 0) offset = at;
  }
};

// Each ill-formed sequence, as far as some well-formed one could start so
// (at least one byte), becomes one U+FFFD.
void DecodeUtf8(std::string_view bytes, std::size_t base, std::string& out, Invalid& invalid) {
  // One bad byte grows to the three of U+FFFD, which the extra 2 covers; with more of them the
  // string may have to grow again.
  out.reserve(bytes.size() + 2);
  std::size_t i = 0;
  while (i < bytes.size()) {
    const utf8::Sequence sequence = utf8::Decode(bytes, i);
    if (sequence.valid) {
      out.append(bytes.data() + i, sequence.length);
    } else {
      invalid.At(base + i);
      utf8::Append(kReplacement, out);
    }
    i += sequence.length;
  }
}

void DecodeUtf16(std::string_view bytes, std::size_t base, bool littleEndian, std::string& out,
                 Invalid& invalid) {
  // A unit of 2 bytes needs at most 3 in UTF-8, and a surrogate pair turns 4 into 4; the last 3
  // are for the U+FFFD of an odd byte.
  out.reserve(bytes.size() / 2 * 3 + 3);
  const auto unit = [&](std::size_t k) -> std::uint32_t {
    const auto a = static_cast<unsigned char>(bytes[k]);
    const auto b = static_cast<unsigned char>(bytes[k + 1]);
    return littleEndian ? (b << 8 | a) : (a << 8 | b);
  };
  std::size_t i = 0;
  while (i + 1 < bytes.size()) {
    const std::uint32_t u = unit(i);
    // A pair needs its whole second unit in the input: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
    // 0x1F600. A high surrogate without its partner falls through to the replacement below.
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const std::uint32_t v = unit(i + 2);
      if (v >= 0xDC00 && v <= 0xDFFF) {
        utf8::Append(0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00), out);
        i += 4;
        continue;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF) {
      invalid.At(base + i);
      utf8::Append(kReplacement, out);
    } else {
      utf8::Append(u, out);
    }
    // After a lone surrogate only its own two bytes are passed over, so the unit behind it is
    // still read for itself.
    i += 2;
  }
  if (i < bytes.size()) {  // an odd byte at the end
    invalid.At(base + i);
    utf8::Append(kReplacement, out);
  }
}

// The encoding the declaration names, upper-cased, or "" without one.
std::string DeclaredEncoding(std::string_view text) {
  // White space after the name keeps "<?xml-stylesheet" from passing for a declaration, and the
  // length is tested first so that text[5] exists.
  if (!text.starts_with("<?xml") || text.size() < 6 ||
      std::string_view(" \t\r\n").find(text[5]) == std::string_view::npos)
    return {};
  const std::size_t end = text.find("?>");
  if (end == std::string_view::npos) return {};
  const auto value = FindAttribute(text.substr(5, end - 5), "encoding");
  if (!value) return {};
  std::string name(*value);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

// A missing or empty declared name is no conflict, and plain UTF-16 fits either byte order.
// UTF-16LE over big-endian bytes does not agree, nor does SHIFT_JIS over bytes read as UTF-8.
bool Agrees(const std::string& declared, Encoding encoding) {
  if (declared.empty()) return true;
  if (encoding == Encoding::kUtf8) return declared == "UTF-8" || declared == "UTF8";
  return declared == "UTF-16" ||
         declared == (encoding == Encoding::kUtf16Le ? "UTF-16LE" : "UTF-16BE");
}

}  // namespace

XmlPartText DecodeXmlPart(std::string_view bytes) {
  XmlPartText part;
  Encoding encoding = Encoding::kUtf8;
  std::size_t bom = 0;
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    bom = 3;
  } else if (bytes.starts_with("\xFF\xFE")) {
    encoding = Encoding::kUtf16Le;
    bom = 2;
  } else if (bytes.starts_with("\xFE\xFF")) {
    encoding = Encoding::kUtf16Be;
    bom = 2;
  } else if (bytes.starts_with(std::string_view("<\0?\0", 4))) {
    // UTF-16 without its mark, which XML asks for; the first characters
    // ("<?") say which order, as a reader that guesses would read it.
    encoding = Encoding::kUtf16Le;
  } else if (bytes.starts_with(std::string_view("\0<\0?", 4))) {
    encoding = Encoding::kUtf16Be;
  }
  const std::string_view body = bytes.substr(bom);
  Invalid invalid;
  if (encoding == Encoding::kUtf8) {
    const std::size_t bad = utf8::FirstInvalid(body);
    if (bad == std::string_view::npos) {
      part.text = body;
    } else {
      DecodeUtf8(body, bom, part.storage, invalid);
      part.text = part.storage;
    }
  } else {
    DecodeUtf16(body, bom, encoding == Encoding::kUtf16Le, part.storage, invalid);
    part.text = part.storage;
  }
  const std::string declared = DeclaredEncoding(part.text);
  if (!Agrees(declared, encoding))
    part.problems.push_back(
        {XmlPartProblem::Kind::kEncodingNotHonoured, 0, 0, declared, Name(encoding)});
  if (invalid.count > 0)
    part.problems.push_back(
        {XmlPartProblem::Kind::kInvalidBytes, invalid.count, invalid.offset, {}, Name(encoding)});
  return part;
}
