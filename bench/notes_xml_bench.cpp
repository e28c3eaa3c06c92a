// Throughput of notes read as XML on large parts: a generated notes part in
// UTF-8 and in UTF-16, and parts made of one construct repeated: shapes
// whose text is taken back (the header's), text shapes without a body
// placeholder, empty paragraphs. The 20 MB and 40 MB cases show whether the
// cost stays linear.

#include <benchmark/benchmark.h>

#include <string>

#include "notes/notes_xml.h"
#include "notes_part_generator.h"

namespace {

constexpr std::size_t kMegabyte = 1000 * 1000;

// Valid UTF-8 as UTF-16 LE with its mark.
std::string Utf16(const std::string& utf8) {
  std::string out = "\xFF\xFE";
  out.reserve(2 * utf8.size() + 2);
  const auto unit = [&](unsigned u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  };
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    unsigned c = length == 1 ? b : b & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) c = c << 6 | (utf8[i + k] & 0x3F);
    if (c >= 0x10000) {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      unit(c);
    }
    i += length;
  }
  return out;
}

void Read(benchmark::State& state, const std::string& part) {
  for (auto _ : state) benchmark::DoNotOptimize(ReadNotesXml(part));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * part.size()));
}

void NotesPart(benchmark::State& state, bool utf16) {
  const std::size_t bytes = state.range(0) * kMegabyte;
  const std::string part = "<?xml version=\"1.0\"?>\r\n" +
                           GenerateNotesPart(bytes, state.range(0) == 20 ? 100000 : 200000);
  Read(state, utf16 ? Utf16(part) : part);
}

void Repeated(benchmark::State& state, std::string_view head, std::string_view piece) {
  std::string part = "<p:notes><p:cSld><p:spTree>" + std::string(head);
  while (part.size() < state.range(0) * kMegabyte) part += piece;
  Read(state, part);
}

#define SIZES ->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)

BENCHMARK_CAPTURE(NotesPart, utf8, false) SIZES;
BENCHMARK_CAPTURE(NotesPart, utf16, true) SIZES;
BENCHMARK_CAPTURE(Repeated, header_shapes, "",
                  "<p:sp><p:nvSpPr><p:nvPr><p:ph type=\"hdr\"/></p:nvPr></p:nvSpPr><p:txBody>"
                  "<a:p><a:r><a:t>Header</a:t></a:r></a:p></p:txBody></p:sp>")
SIZES;
BENCHMARK_CAPTURE(Repeated, text_shapes, "",
                  "<p:sp><p:txBody><a:p><a:r><a:t>Text</a:t></a:r></a:p></p:txBody></p:sp>")
SIZES;
BENCHMARK_CAPTURE(Repeated, empty_paragraphs,
                  "<p:sp><p:nvSpPr><p:nvPr><p:ph type=\"body\"/></p:nvPr></p:nvSpPr><p:txBody>",
                  "<a:p/>")
SIZES;

}  // namespace

BENCHMARK_MAIN();
