/*
 * Builds a code page value and offers a single conversion through a temporary converter.
 */
#include "platform/code_page.h"

#include <utility>

namespace platform {

CodePage::CodePage(std::string name, unsigned number, bool convertsAsUtf8,
                   const std::array<bool, 256>& lead)
    : name_(std::move(name)), number_(number), convertsAsUtf8_(convertsAsUtf8), lead_(lead) {
  // Worked out once here, so that hasLeadBytes() need not search the table.
  for (bool isLead : lead_) hasLeadBytes_ = hasLeadBytes_ || isLead;
}

std::string WideToNarrow(const CodePage& codePage, const char16_t* units, std::size_t count) {
  return NarrowConverter(codePage).Convert(units, count);
}

}  // namespace platform
