// Builds a ZIP archive from fuzzer bytes: well-formed entries (so that CRCs
// and sizes hold and both readers get past them), with the departures from
// the format that real-world and crafted decks show laid over them: end
// record counts, comment lengths, data before the archive or between its
// directory and end record, disk numbers, names that differ between a
// central and a local record, repeated and respelt names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string FuzzedZip(const std::uint8_t* data, std::size_t size);

// The same with a deck's names (slide relationship and notes parts, their
// folders, respelt), deck parts that link notes and hold notes among the
// contents, and entries that fail their checks: wrong CRCs, encryption,
// links, other methods.
std::string FuzzedDeck(const std::uint8_t* data, std::size_t size);
