// Peak heap use of the notes text pipeline on a 28 MB notes part, counted by
// replacing the global allocation functions. Prints the peak above the input
// as a multiple of the input size.

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

#include "notes/clean_notes_text.h"
#include "notes/utf8_to_ansi.h"
#include "notes_part_generator.h"
#ifndef _WIN32
#include "platform/posix/codepage_posix.h"
#endif

namespace {
std::size_t live = 0;
std::size_t peak = 0;
}  // namespace

void* operator new(std::size_t size) {
  void* block = std::malloc(size + 16);
  if (block == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  live += size;
  if (live > peak) peak = live;
  return static_cast<char*>(block) + 16;
}
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  void* block = static_cast<char*>(p) - 16;
  live -= *static_cast<std::size_t*>(block);
  std::free(block);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

int main(int argc, char** argv) {
  const char* codePage = argc > 1 ? argv[1] : "UTF-8";
#ifndef _WIN32
  const platform::CodePage page = platform::posix::CodePageNamed(codePage);
#else
  const platform::CodePage page = platform::SystemCodePage();
#endif
  platform::NarrowConverter converter(page);
  const std::string part = GenerateNotesPart(28 * 1000 * 1000, 140000);
  const std::size_t before = live;
  peak = live;
  Result<std::string> decoded = Utf8ToAnsi(part, converter);
  const Result<std::string> cleaned = CleanNotesText(std::move(decoded.value), page);
  if (!decoded.ok() || !cleaned.ok()) {
    std::fprintf(stderr, "the part failed\n");
    return 1;
  }
  const std::string& text = cleaned.value;
  const double input = static_cast<double>(part.size());
  std::printf("%s: input %zu bytes, output %zu bytes, peak heap above input %.2f x input\n",
              codePage, part.size(), text.size(), static_cast<double>(peak - before) / input);
  return 0;
}
