// Throughput of the data forms' readers on large parts: a generated notes
// part, and parts made of nothing but one construct repeated, the shapes a
// reader that looks back or rescans would slow down on. The 20 MB and 40 MB
// cases show whether the cost stays linear.

#include <benchmark/benchmark.h>

#include <string>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "notes/notes_xml.h"
#include "notes/presentation_list.h"
#include "notes/slide_facts.h"
#include "notes_part_generator.h"

namespace {

constexpr std::size_t kMegabyte = 1000 * 1000;

std::string Repeated(std::string_view head, std::string_view piece, std::size_t bytes) {
  std::string text(head);
  text.reserve(bytes + piece.size());
  while (text.size() < bytes) text += piece;
  return text;
}

const char kDeclaration[] = "<?xml version=\"1.0\"?>\r\n";

void NotesPart(benchmark::State& state) {
  const std::size_t bytes = state.range(0) * kMegabyte;
  const std::string part =
      kDeclaration + GenerateNotesPart(bytes, state.range(0) == 20 ? 100000 : 200000);
  for (auto _ : state) benchmark::DoNotOptimize(ReadNotesXml(part));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * part.size()));
}

// Hostile notes parts: empty paragraphs, references that never end, one
// run of line breaks, a tag that is never closed.
void HostileNotes(benchmark::State& state, std::string_view piece) {
  const std::string part =
      Repeated(std::string(kDeclaration) + "<a:p><a:r><a:t>", piece, state.range(0) * kMegabyte);
  for (auto _ : state) benchmark::DoNotOptimize(ReadNotesXml(part));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * part.size()));
}

// A slide part whose title is one huge shape, or that has shape after shape
// without one.
void SlideFactsOf(benchmark::State& state, std::string_view head, std::string_view piece) {
  const std::string part = Repeated(head, piece, state.range(0) * kMegabyte);
  for (auto _ : state) benchmark::DoNotOptimize(ReadSlideFacts(part));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * part.size()));
}

// A presentation part listing slide after slide in one section: the slide
// list and the sections from one reading.
void Sections(benchmark::State& state) {
  std::string presentation = "<p:presentation><p:sldIdLst>";
  std::string section = "<p14:section name=\"All\"><p14:sldIdLst>";
  std::string rels = "<Relationships>";
  for (int i = 0; presentation.size() < state.range(0) * kMegabyte / 2; ++i) {
    const std::string id = std::to_string(256 + i);
    const std::string rid = "rId" + std::to_string(i + 2);
    presentation += "<p:sldId id=\"" + id + "\" r:id=\"" + rid + "\"/>";
    section += "<p14:sldId id=\"" + id + "\"/>";
    rels += "<Relationship Id=\"" + rid +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide\" "
            "Target=\"slides/slide" +
            std::to_string(i + 1) + ".xml\"/>";
  }
  presentation += "</p:sldIdLst>" + section + "</p14:sldIdLst></p14:section></p:presentation>";
  rels += "</Relationships>";
  for (auto _ : state) benchmark::DoNotOptimize(PresentationList(presentation, rels));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * presentation.size()));
}

#define SIZES ->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)

BENCHMARK(NotesPart) SIZES;
BENCHMARK_CAPTURE(HostileNotes, empty_paragraphs, "<a:p/>") SIZES;
BENCHMARK_CAPTURE(HostileNotes, unended_references, "&#1234567&amp") SIZES;
BENCHMARK_CAPTURE(HostileNotes, line_breaks, "<a:br/>\r\n") SIZES;
BENCHMARK_CAPTURE(HostileNotes, unclosed_quote, "<a:r x=\"") SIZES;
BENCHMARK_CAPTURE(SlideFactsOf, huge_title,
                  "<p:sld show=\"0\"><p:sp><p:nvSpPr><p:nvPr><p:ph type=\"title\"/></p:nvPr>"
                  "</p:nvSpPr><p:txBody><a:p><a:r><a:t>",
                  "Title &amp; more ")
SIZES;
BENCHMARK_CAPTURE(SlideFactsOf, no_title, "<p:sld>",
                  "<p:sp><p:nvSpPr><p:nvPr><p:ph type=\"body\"/></p:nvPr></p:nvSpPr>"
                  "<p:txBody><a:p><a:r><a:t>text</a:t></a:r></a:p></p:txBody></p:sp>")
SIZES;
BENCHMARK(Sections) SIZES;

}  // namespace

// Large blocks come fresh from the system in every case, as in a run, which
// reads each part once: otherwise glibc hands the 20 MB case blocks freed by
// its previous iteration and the 40 MB case fresh memory, and the ratio of
// the two measures the allocator (as in notes_text_bench).
int main(int argc, char** argv) {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
