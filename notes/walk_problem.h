// What the walk over a deck has to say beside the slides: a problem (the
// notes are written, but the run says something went wrong) or a notice
// (for a verbose run only), with its kind, the part and slide it is about,
// and the message the user is shown.
#pragma once

#include <string>

#include "common/ui_text.h"

struct WalkProblem {
  enum class Kind {
    // Problems.
    kArchiveReport,        // the archive reader's or an archiver library's report (hosts only)
    kListedSlideMissing,   // a listed slide's part or its relationships cannot be had
    kNotesPartMissing,     // a slide's linked notes part cannot be had
    kInvalidBytes,         // notes bytes that are no characters in their encoding
    kEncodingNotHonoured,  // the notes part read in another encoding than it declares
    kNoSlideList,          // no readable slide list: slides taken by part number
    // Notices.
    kListedTwice,        // a slide listed again, given at its first place only
    kUnlistedSlidePart,  // a slide part that the list does not name
  };
  Kind kind = Kind::kNotesPartMissing;
  std::string part;  // the part it is about, as the archive names it; "" for none
  int slide = 0;     // the slide's position (its number); 0 for none
  UiText message;    // what the user is shown, naming the part

  // Said only to a verbose run, and no problem for the run's end.
  bool notice() const { return kind == Kind::kListedTwice || kind == Kind::kUnlistedSlidePart; }
};

// Where the walk says them.
class WalkReports {
 public:
  virtual ~WalkReports() = default;
  virtual void Report(const WalkProblem& problem) = 0;
};
