// The characters of an XML part from its bytes: the encodings XML allows a
// document in a deck (UTF-8 with or without its byte-order mark, UTF-16 with
// its mark), with what could not be decoded replaced and counted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct XmlPartProblem {
  enum class Kind {
    // Bytes that are no character in the part's encoding: `count` sequences
    // were replaced by U+FFFD, the first at byte `offset` of the part.
    kInvalidBytes,
    // The declaration names an encoding (`encoding`) that is not the one the
    // byte-order mark or the first bytes show, or one that is not read here;
    // the part was read as `readAs`.
    kEncodingNotHonoured,
  };
  Kind kind = Kind::kInvalidBytes;
  std::size_t count = 0;
  std::size_t offset = 0;
  std::string encoding;
  std::string readAs;

  friend bool operator==(const XmlPartProblem&, const XmlPartProblem&) = default;
};

// The part's text as UTF-8, without its byte-order mark. A part in valid
// UTF-8 is not copied: `text` points into the bytes given, which must
// outlive it; otherwise `text` points into `storage`.
struct XmlPartText {
  std::string storage;
  std::string_view text;
  std::vector<XmlPartProblem> problems;
};

XmlPartText DecodeXmlPart(std::string_view bytes);
