/*
 * Looks a word up in a fixed table, so that the Markdown escaper can put a backslash before the
 * dot that ends an abbreviation.
 */
#include "formats/markdown_abbreviations.h"

#include <algorithm>
#include <iterator>

namespace {

// Sorted by their bytes, for a binary search.
constexpr std::string_view kAbbreviations[] = {
    "Apr.",   "Aug.",  "Bros.", "Capt.", "Co.",   "Corp.", "Dec.",  "Dr.",  "Feb.",  "Fr.",
    "Gen.",   "Gov.",  "Hon.",  "Inc.",  "Jan.",  "Jr.",   "Jul.",  "Jun.", "Ltd.",  "M.A.",
    "M.D.",   "Mar.",  "Mr.",   "Mrs.",  "Ms.",   "No.",   "Nov.",  "Oct.", "Ph.D.", "Pres.",
    "Prof.",  "Rep.",  "Rev.",  "Sen.",  "Sep.",  "Sept.", "Sgt.",  "Sr.",  "St.",   "aet.",
    "aetat.", "al.",   "bk.",   "c.",    "cf.",   "ch.",   "chap.", "chs.", "col.",  "cp.",
    "d.",     "e.g.",  "ed.",   "eds.",  "esp.",  "f.",    "fasc.", "ff.",  "fig.",  "fl.",
    "fol.",   "fols.", "i.e.",  "ill.",  "incl.", "n.",    "n.b.",  "nn.",  "p.",    "pp.",
    "pt.",    "q.v.",  "s.v.",  "s.vv.", "saec.", "sec.",  "univ.", "viz.", "vol.",  "vs.",
};

}  // namespace

bool IsKnownAbbreviation(std::string_view word) {
  // The order is by byte value: '.' before letters, capitals before small ones ("M.D.", "Mar.",
  // "aet."). An entry out of place can make lookups miss. Case counts: "Mr." is found, "mr." is
  // not.
  return std::binary_search(std::begin(kAbbreviations), std::end(kAbbreviations), word);
}
