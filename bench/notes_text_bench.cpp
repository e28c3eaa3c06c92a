// Throughput of the notes text pipeline on large generated notes parts. The
// 20 MB and 40 MB cases show whether the cost stays linear.

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "notes/clean_notes_text.h"
#include "notes/utf8_to_ansi.h"
#include "notes_part_generator.h"
#ifndef _WIN32
#include "platform/posix/codepage_posix.h"
#endif

namespace {

constexpr std::size_t kMegabyte = 1000 * 1000;

const std::string& GeneratedNotesPart(int megabytes) {
  static const std::string twenty = GenerateNotesPart(20 * kMegabyte, 100000);
  static const std::string forty = GenerateNotesPart(40 * kMegabyte, 200000);
  return megabytes == 20 ? twenty : forty;
}

platform::CodePage UseCodePage([[maybe_unused]] benchmark::State& state, const char* name) {
#ifndef _WIN32
  return platform::posix::CodePageNamed(name);
#else
  if (std::string(name) != "") state.SkipWithError("code page is the system's");
  return platform::SystemCodePage();
#endif
}

void Pipeline(benchmark::State& state, const char* codePage) {
  const platform::CodePage page = UseCodePage(state, codePage);
  platform::NarrowConverter converter(page);
  const std::string& part = GeneratedNotesPart(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Result<std::string> decoded = Utf8ToAnsi(part, converter);
    Result<std::string> text = CleanNotesText(std::move(decoded.value), page);
    if (!decoded.ok() || !text.ok()) return state.SkipWithError("the part failed");
    benchmark::DoNotOptimize(text.value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * part.size()));
}

void DecodeOnly(benchmark::State& state, const char* codePage) {
  platform::NarrowConverter converter(UseCodePage(state, codePage));
  const std::string& part = GeneratedNotesPart(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Result<std::string> text = Utf8ToAnsi(part, converter);
    if (!text.ok()) return state.SkipWithError("the part failed");
    benchmark::DoNotOptimize(text.value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * part.size()));
}

void CleanOnly(benchmark::State& state, const char* codePage) {
  const platform::CodePage page = UseCodePage(state, codePage);
  platform::NarrowConverter converter(page);
  const std::string decoded =
      Utf8ToAnsi(GeneratedNotesPart(static_cast<int>(state.range(0))), converter).value;
  for (auto _ : state) {
    Result<std::string> text = CleanNotesText(decoded, page);
    if (!text.ok()) return state.SkipWithError("the part failed");
    benchmark::DoNotOptimize(text.value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * decoded.size()));
}

#define NOTES_BENCH(fn, name, page) \
  BENCHMARK_CAPTURE(fn, name, page)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)

NOTES_BENCH(Pipeline, utf8, "UTF-8");
NOTES_BENCH(Pipeline, cp932, "CP932");
NOTES_BENCH(DecodeOnly, utf8, "UTF-8");
NOTES_BENCH(DecodeOnly, cp932, "CP932");
NOTES_BENCH(CleanOnly, utf8, "UTF-8");
NOTES_BENCH(CleanOnly, cp932, "CP932");

}  // namespace

// A run reads each notes part once, so its large buffers are fresh memory
// that pays for its page faults. The benchmark does the same by default:
// otherwise glibc hands the 20 MB case the blocks freed by its previous
// iteration (it reuses blocks up to 32 MB) while the 40 MB case always gets
// fresh memory, and the ratio of the two measures the allocator, not the
// pipeline. --reuse-memory keeps glibc's default to show that regime.
int main(int argc, char** argv) {
  bool reuseMemory = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) != "--reuse-memory") continue;
    reuseMemory = true;
    for (int k = i; k + 1 < argc; ++k) argv[k] = argv[k + 1];
    --argc;
    break;
  }
#ifdef __GLIBC__
  if (!reuseMemory) mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#else
  (void)reuseMemory;
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
