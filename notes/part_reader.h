// Reading the XML parts of an unpacked deck.
#pragma once

#include <string_view>

// The part's text after its first line, up to a byte 0x1A or the end.
// The first line ends at CR LF, CR or a lone LF; line ends after it are
// ordinary bytes. A part without any line end that starts with an XML
// declaration, right away or after a UTF-8 byte-order mark, gives the text
// after the declaration's "?>"; any other part without a line end gives the
// empty string. Bytes are returned unchanged.
// PowerPoint writes two-line parts, so this is their second line; other
// producers end the declaration with LF alone or break lines inside the
// document, and nothing of theirs is lost.
std::string_view TextAfterFirstLine(std::string_view content);
