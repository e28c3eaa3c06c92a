#include "notes/package_links.h"

#include <string>
#include <utility>

#include "notes/relationship_tag.h"
#include "notes/xml_bytes.h"
#include "notes/xml_scanner.h"

namespace {

constexpr std::string_view kNotesSlideTypes[] = {
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/notesSlide",
    // The strict form of the same relationship.
    "http://purl.oclc.org/ooxml/officeDocument/relationships/notesSlide",
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A segment with its percent-escapes decoded; a '%' that starts no escape
// stays as written.
std::string Unescaped(std::string_view segment) {
  std::string out;
  for (std::size_t i = 0; i < segment.size(); ++i) {
    if (segment[i] == '%' && i + 2 < segment.size()) {
      const int high = HexValue(segment[i + 1]);
      const int low = HexValue(segment[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += segment[i];
  }
  return out;
}

}  // namespace

std::optional<std::string> ResolvePartName(std::string_view sourcePart, std::string_view target,
                                           bool decodeEscapes) {
  // The name is built in place: a segment is appended after a '/', and ".."
  // takes the last one back off. No segment holds a '/' and none is empty, so
  // the last '/' always starts the last segment.
  std::string name;
  name.reserve(sourcePart.size() + target.size());
  // Applies one segment; false when it climbs above the package root.
  const auto apply = [&](std::string_view segment) {
    if (segment == "..") {
      if (name.empty()) return false;
      const std::size_t slash = name.rfind('/');
      name.resize(slash == std::string::npos ? 0 : slash);
    } else if (!segment.empty() && segment != ".") {
      if (!name.empty()) name += '/';
      name += segment;
    }
    return true;
  };
  std::string_view path = target;
  if (path.starts_with('/')) {
    path.remove_prefix(1);
  } else {
    // The source is named as the archive names it: nothing to decode.
    const std::size_t slash = sourcePart.rfind('/');
    std::string_view folder = slash == std::string_view::npos ? "" : sourcePart.substr(0, slash);
    while (!folder.empty()) {
      const std::size_t next = folder.find('/');
      if (!apply(folder.substr(0, next))) return std::nullopt;
      if (next == std::string_view::npos) break;
      folder.remove_prefix(next + 1);
    }
  }
  bool endsInFolder = path.empty();
  std::string decoded;
  for (;;) {
    const std::size_t next = path.find('/');
    std::string_view segment = path.substr(0, next);
    // Without a '%' there is nothing to decode.
    if (decodeEscapes && segment.find('%') != std::string_view::npos) {
      decoded = Unescaped(segment);
      segment = decoded;
    }
    // An escaped separator would be read as two segments.
    if (segment.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
      return std::nullopt;
    endsInFolder = segment.empty() || segment == "." || segment == "..";
    if (!apply(segment)) return std::nullopt;
    if (next == std::string_view::npos) break;
    path.remove_prefix(next + 1);
  }
  if (name.empty() || endsInFolder) return std::nullopt;
  return name;
}

std::optional<std::string> LinkedNotesPart(std::string_view slidePart,
                                           std::string_view relationshipBytes, bool decodeEscapes) {
  const XmlPartText part = DecodeXmlPart(relationshipBytes);
  std::optional<std::string> linked;
  ForEachRelationshipTag(part.text, [&](const RelationshipTag& tag) {
    if (!tag.type || !tag.target) return true;
    bool notes = false;
    for (const std::string_view wanted : kNotesSlideTypes)
      notes = notes || AttributeValueIs(*tag.type, wanted);
    if (!notes) return true;
    if (tag.targetMode && AttributeValueIs(*tag.targetMode, "External")) return true;
    linked = ResolvePartName(slidePart, AttributeValue(*tag.target), decodeEscapes);
    return false;
  });
  return linked;
}
