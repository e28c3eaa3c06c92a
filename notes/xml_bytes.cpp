#include "notes/xml_bytes.h"

#include <cstdint>

#include "notes/utf8_append.h"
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

// The length of the well-formed UTF-8 sequence at bytes[i], or 0 with
// `skip` set to the length of its longest valid start (at least 1), which
// is replaced as one character.
std::size_t Utf8Sequence(std::string_view bytes, std::size_t i, std::size_t& skip) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char b0 = at(i);
  skip = 1;
  if (b0 < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) low = 0xA0;   // overlong
    if (b0 == 0xED) high = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;   // overlong
    if (b0 == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (i + k >= bytes.size()) return 0;
    const unsigned char b = at(i + k);
    if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return 0;
    skip = k + 1;
  }
  return length;
}

// The offset of the first byte of invalid UTF-8, or npos.
std::size_t FirstInvalidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // ASCII runs, the bulk of any part, a word at a time would be faster;
    // a byte at a time keeps this plain and is one pass either way.
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    std::size_t skip;
    const std::size_t length = Utf8Sequence(bytes, i, skip);
    if (length == 0) return i;
    i += length;
  }
  return std::string_view::npos;
}

void DecodeUtf8(std::string_view bytes, std::size_t base, std::string& out, Invalid& invalid) {
  out.reserve(bytes.size() + 2);
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t skip;
    const std::size_t length = Utf8Sequence(bytes, i, skip);
    if (length == 0) {
      invalid.At(base + i);
      AppendUtf8(kReplacement, out);
      i += skip;
    } else {
      out.append(bytes.data() + i, length);
      i += length;
    }
  }
}

void DecodeUtf16(std::string_view bytes, std::size_t base, bool littleEndian, std::string& out,
                 Invalid& invalid) {
  out.reserve(bytes.size() / 2 * 3 + 3);
  const auto unit = [&](std::size_t k) -> std::uint32_t {
    const auto a = static_cast<unsigned char>(bytes[k]);
    const auto b = static_cast<unsigned char>(bytes[k + 1]);
    return littleEndian ? (b << 8 | a) : (a << 8 | b);
  };
  std::size_t i = 0;
  while (i + 1 < bytes.size()) {
    const std::uint32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const std::uint32_t v = unit(i + 2);
      if (v >= 0xDC00 && v <= 0xDFFF) {
        AppendUtf8(0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00), out);
        i += 4;
        continue;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF) {
      invalid.At(base + i);
      AppendUtf8(kReplacement, out);
    } else {
      AppendUtf8(u, out);
    }
    i += 2;
  }
  if (i < bytes.size()) {  // an odd byte at the end
    invalid.At(base + i);
    AppendUtf8(kReplacement, out);
  }
}

// The encoding the declaration names, upper-cased, or "" without one.
std::string DeclaredEncoding(std::string_view text) {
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
    const std::size_t bad = FirstInvalidUtf8(body);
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
