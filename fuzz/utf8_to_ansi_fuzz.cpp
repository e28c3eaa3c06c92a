#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "notes/utf8_to_ansi.h"
#include "platform/posix/codepage_posix.h"
#include "tests/notes_text/reference_algorithms.h"

namespace {

// Each input runs under UTF-8 or CP932, chosen by its first byte.
void SelectFuzzCodePage(std::uint8_t selector) {
  static int current = -1;
  const int wanted = selector & 1;
  if (wanted == current) return;
  platform::posix::SelectCodePage(wanted ? "CP932" : "UTF-8");
  current = wanted;
}

template <class F>
std::optional<std::string> Outcome(F f) {
  try {
    return f();
  } catch (const AppError&) {
    return std::nullopt;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  SelectFuzzCodePage(data[0]);
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto fast = Outcome([&] { return Utf8ToAnsi(text); });
  const auto literal = Outcome([&] { return reference::Utf8ToAnsi(text); });
  if (fast != literal) __builtin_trap();
  return 0;
}
