// Notes text cleaning works on texts of tens of megabytes, so every step is a
// single left-to-right pass that edits the text in place: a cut text is an
// index into it, and what is kept is moved towards the front.

#include "notes/clean_notes_text.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "notes/char_search.h"
#include "notes/xml_scanner.h"
#include "platform/platform.h"

namespace {

constexpr std::string_view kEndOfBody = "</p:txBody>";
constexpr std::string_view kSlideNumber = "type=\"slidenum\"";
constexpr std::string_view kParagraphEnd = "</a:p>";
constexpr std::string_view kShapeStart = "<p:sp";
constexpr std::string_view kShapeEnd = "</p:sp>";
constexpr std::string_view kPlaceholder = "<p:ph";

// Size of the pieces that are upper-cased one at a time for the tag count.
constexpr std::size_t kUpperCaseChunk = 64 * 1024;

// The tag count's failure: an empty text, or an empty delimiter.
Status BadCount() {
  return Status::Failure(Fault::kOther, UiText::Own("カウント文字列不正エラー"));
}

// Counts `sub` as repeatedly deleting its first character-aware occurrence
// would, fed with the text piece by piece.
//
// Deleting the first occurrence and searching again from the start is the
// same as pushing the bytes onto a stack and popping `sub` whenever the top
// ends with it at a character boundary. The stack never holds an occurrence,
// and all occurrences are of one length, so the first occurrence of the
// edited text is the first one that the following bytes complete; and the
// boundaries of the stack, a prefix of the edited text, never depend on what
// follows it. This holds for any `sub`, even one ending in a lead byte.
class OccurrenceCounter {
 public:
  OccurrenceCounter(std::string_view sub, const CharSearcher& searcher)
      : sub_(sub),
        searcher_(searcher),
        singleByte_(sub.size() == 1 && !searcher.IsLead(static_cast<unsigned char>(sub[0]))) {}

  void Feed(std::string_view piece) {
    if (singleByte_)
      FeedSingleByte(piece);
    else
      FeedStack(piece);
  }

  std::size_t count() const { return count_; }

 private:
  // Deleting a one-byte character neither joins two occurrences nor moves a
  // character boundary, so each occurrence simply counts once.
  void FeedSingleByte(std::string_view piece) {
    const char* data = piece.data();
    const std::size_t n = piece.size();
    const char wanted = sub_[0];
    std::size_t known = (pieceStartsWithSecondByte_ && n > 0) ? 1 : 0;
    std::size_t pos = known;
    while (pos < n) {
      const void* hit = std::memchr(data + pos, wanted, n - pos);
      if (hit == nullptr) break;
      const std::size_t c = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
      if (!searcher_.HasLeadBytes() || searcher_.IsBoundary(data, known, c)) ++count_;
      // Either way a character starts after `c`: it is a whole one-byte
      // character or a second byte.
      known = c + 1;
      pos = c + 1;
    }
    if (n > 0)
      pieceStartsWithSecondByte_ =
          searcher_.HasLeadBytes() && !searcher_.IsBoundary(data, std::min(known, n), n);
  }

  void FeedStack(std::string_view piece) {
    const std::size_t m = sub_.size();
    const char last = sub_.back();
    for (const char byte : piece) {
      const bool boundary =
          stack_.empty() ||
          !(startsChar_.back() && searcher_.IsLead(static_cast<unsigned char>(stack_.back())));
      stack_.push_back(byte);
      startsChar_.push_back(boundary);
      const std::size_t size = stack_.size();
      if (byte == last && size >= m && startsChar_[size - m] &&
          std::memcmp(stack_.data() + size - m, sub_.data(), m) == 0) {
        stack_.resize(size - m);
        startsChar_.resize(size - m);
        ++count_;
      }
    }
  }

  std::string_view sub_;
  const CharSearcher& searcher_;
  const bool singleByte_;
  std::size_t count_ = 0;
  bool pieceStartsWithSecondByte_ = false;
  std::string stack_;
  std::vector<bool> startsChar_;
};

// CountOccurrences(UpperCase(sub), UpperCase(text)) without an upper-cased
// copy of the whole text: case mapping works character by character, so the
// text is mapped in pieces cut at character boundaries.
Result<std::size_t> CountInUpperCase(std::string_view sub, std::string_view text,
                                     const CharSearcher& searcher,
                                     const platform::CodePage& codePage) {
  const std::string upperSub = platform::UpperCase(codePage, sub);
  if (upperSub.empty() || text.empty()) return Result<std::size_t>::Error(BadCount());
  OccurrenceCounter counter(upperSub, searcher);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start + kUpperCaseChunk;
    if (end < text.size()) end = searcher.BoundaryAtOrAfter(text.data(), start, end);
    end = std::min(end, text.size());
    counter.Feed(platform::UpperCase(codePage, text.substr(start, end - start)));
    start = end;
  }
  return Result<std::size_t>::Of(counter.count());
}

// Moves kept bytes towards the front of the text being edited.
class InPlaceWriter {
 public:
  explicit InPlaceWriter(std::string& text) : text_(text) {}
  void Keep(std::size_t from, std::size_t to) {
    if (from != written_) std::memmove(text_.data() + written_, text_.data() + from, to - from);
    written_ += to - from;
  }
  void Put(std::string_view bytes) {
    std::memcpy(text_.data() + written_, bytes.data(), bytes.size());
    written_ += bytes.size();
  }
  void Finish() { text_.resize(written_); }
  std::size_t written() const { return written_; }
  // Drops what was kept from `written` on.
  void Rewind(std::size_t written) { written_ = written; }

 private:
  std::string& text_;
  std::size_t written_ = 0;
};

// The text after each search or cut is `text` from `pos` on; searches start
// their character walk there, as they would on the cut text. The output never
// overtakes `pos`, so the bytes still to be searched stay intact.
Status StripTagsInPlace(std::string& text, std::string_view openDelim, std::string_view closeDelim,
                        const CharSearcher& searcher, const platform::CodePage& codePage) {
  const Result<std::size_t> counted = CountInUpperCase(openDelim, text, searcher, codePage);
  if (!counted.ok()) return counted.status;
  const std::size_t passes = counted.value;
  const std::string_view view(text.data(), text.size());
  InPlaceWriter out(text);
  std::size_t pos = 0;
  bool keepRest = true;
  for (std::size_t pass = 0; pass < passes; ++pass) {
    const std::size_t open = searcher.Find(view, openDelim, pos);
    if (open == std::string_view::npos) {
      keepRest = false;
      break;
    }
    out.Keep(pos, open);
    pos = open;
    const std::size_t close = searcher.Find(view, closeDelim, pos);
    if (close == std::string_view::npos) {
      // An opening delimiter that is never closed loses itself and the rest.
      keepRest = false;
      break;
    }
    pos = close + closeDelim.size();
  }
  if (keepRest) out.Keep(pos, view.size());
  out.Finish();
  return Status::Ok();
}

// The first tag named by `open` ("<p:sp") at or after `from`: one followed
// by what ends a name, so "<p:spPr" is no shape. '<' is a one-byte
// character in every code page, so a character starts right after it.
std::size_t FindTag(std::string_view text, std::string_view open, std::size_t from,
                    const CharSearcher& searcher) {
  for (;;) {
    const std::size_t at = searcher.Find(text, open, from);
    if (at == std::string_view::npos) return at;
    const std::size_t after = at + open.size();
    if (after < text.size() &&
        std::string_view(" \t\r\n/>").find(text[after]) != std::string_view::npos)
      return at;
    from = at + 1;
  }
}

// Whether `shape` (from its "<p:sp" up to its "</p:sp>") holds the
// placeholder of the notes page's header, date or footer.
bool IsHeaderShape(std::string_view shape, const CharSearcher& searcher) {
  const std::size_t placeholder = FindTag(shape, kPlaceholder, 0, searcher);
  if (placeholder == std::string_view::npos) return false;
  const std::size_t from = placeholder + kPlaceholder.size();
  const std::size_t close = searcher.Find(shape, ">", from);
  if (close == std::string_view::npos) return false;
  const auto type = FindAttribute(shape.substr(from, close - from), "type");
  return type && (*type == "hdr" || *type == "dt" || *type == "ftr");
}

// Whether a slide-number field comes before the body's end at `bodyEnd`.
// It holds no '<', so one that begins before the end also ends before it.
bool SlideNumberBefore(const std::string& text, std::size_t bodyEnd) {
  return FindBytes(std::string_view(text.data(), bodyEnd), kSlideNumber) != std::string_view::npos;
}

// Leaves out the shapes of the header, date and footer placeholders, which
// PowerPoint may write before the notes body (the body search would take
// the first of them for the notes), and keeps the notes body of what is
// left: its first text body, or with a slide-number field before that
// body's end, all after it. One walk does both: the body's end is looked
// for in the kept text as it grows, and once it is found with no
// slide-number field before it, the rest of the text is never walked.
void KeepNotesBody(std::string& text, const CharSearcher& searcher) {
  constexpr std::size_t npos = std::string_view::npos;
  const std::string_view view(text.data(), text.size());
  InPlaceWriter out(text);
  std::size_t bodyEnd = npos;  // in the kept text
  std::size_t searched = 0;    // where an end not yet found may start
  // Looks through the kept text up to `upTo` for the body's end.
  const auto look = [&](std::size_t upTo) {
    if (bodyEnd != npos) return;
    bodyEnd = FindBytes(std::string_view(text.data(), upTo), kEndOfBody, searched);
    if (upTo + 1 > kEndOfBody.size()) searched = std::max(searched, upTo + 1 - kEndOfBody.size());
  };
  std::size_t pos = 0;
  for (;;) {
    const std::size_t start = FindTag(view, kShapeStart, pos, searcher);
    if (start == npos) break;
    const std::size_t end = searcher.Find(view, kShapeEnd, start);
    if (end == npos) break;
    const std::size_t next = end + kShapeEnd.size();
    const bool header = IsHeaderShape(view.substr(start, end - start), searcher);
    out.Keep(pos, header ? start : next);
    pos = next;
    if (bodyEnd == npos) {
      look(out.written());
      if (bodyEnd != npos && !SlideNumberBefore(text, bodyEnd)) {
        text.resize(bodyEnd);
        return;
      }
    }
  }
  out.Keep(pos, view.size());
  look(out.written());
  out.Finish();
  if (bodyEnd == npos) return;
  if (SlideNumberBefore(text, bodyEnd)) {
    // The slide-number shape comes first: start at the end of its text body.
    text.erase(0, bodyEnd);
  } else {
    // Without a slide-number field before it, the first text body is the notes.
    text.resize(bodyEnd);
  }
}

// Each paragraph end becomes CR LF. The search resumes after the line break
// with a fresh character walk: CR and LF are one-byte characters in every
// code page, so a character starts right after them.
void ReplaceParagraphEnds(std::string& text, const CharSearcher& searcher) {
  const std::string_view view(text.data(), text.size());
  InPlaceWriter out(text);
  std::size_t pos = 0;
  for (;;) {
    const std::size_t at = searcher.Find(view, kParagraphEnd, pos);
    if (at == std::string_view::npos) break;
    out.Keep(pos, at);
    out.Put("\r\n");
    pos = at + kParagraphEnd.size();
  }
  out.Keep(pos, view.size());
  out.Finish();
}

// ReplaceParagraphEnds and then StripTagsInPlace(text, "<", ">") in one
// pass, where every byte starts a character. Tags are cut as if the
// paragraph ends were CR LF already: one inside a tag goes with the tag, and
// its '>' closes nothing. The counted passes of the stripping come down to
// this: the text after the last tag is dropped when a tag swallowed a '<'.
void ReplaceParagraphEndsAndStripTags(std::string& text) {
  const std::size_t n = text.size();
  const char* const data = text.data();
  const std::size_t endSize = kParagraphEnd.size();
  const auto paragraphEndAt = [&](std::size_t at) {
    return n - at >= endSize && std::memcmp(data + at, kParagraphEnd.data(), endSize) == 0;
  };
  InPlaceWriter out(text);
  std::size_t pos = 0;
  bool swallowed = false;
  for (;;) {
    // The next '<' of the replaced text, replacing paragraph ends on the way.
    const std::size_t runStart = out.written();
    std::size_t open = std::string_view::npos;
    for (std::size_t from = pos;;) {
      const void* hit = std::memchr(data + from, '<', n - from);
      if (hit == nullptr) break;
      const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
      if (!paragraphEndAt(at)) {
        open = at;
        break;
      }
      out.Keep(pos, at);
      out.Put("\r\n");
      pos = from = at + endSize;
    }
    if (open == std::string_view::npos) {
      if (swallowed)
        out.Rewind(runStart);
      else
        out.Keep(pos, n);
      break;
    }
    out.Keep(pos, open);
    // Its '>': the first one that does not end a paragraph end. A paragraph
    // end cannot start at `open`, nor overlap it, as it holds one '<' only.
    std::size_t close = std::string_view::npos;
    for (std::size_t i = open + 1; i < n; ++i) {
      if (data[i] == '>') {
        if (i >= open + endSize && paragraphEndAt(i + 1 - endSize)) continue;
        close = i;
        break;
      }
      if (data[i] == '<' && !paragraphEndAt(i)) swallowed = true;
    }
    // A tag that is never closed loses itself and the rest.
    if (close == std::string_view::npos) break;
    pos = close + 1;
  }
  out.Finish();
}

}  // namespace

Result<std::string> CleanNotesText(std::string text, const platform::CodePage& codePage) {
  const CharSearcher searcher(codePage);
  KeepNotesBody(text, searcher);
  if (searcher.HasLeadBytes()) {
    ReplaceParagraphEnds(text, searcher);
    if (const Status stripped = StripTagsInPlace(text, "<", ">", searcher, codePage);
        !stripped.ok())
      return Result<std::string>::Error(stripped);
  } else {
    // The counting of the tags finds an empty text wrong; the paragraph ends
    // never make a text empty.
    if (text.empty()) return Result<std::string>::Error(BadCount());
    ReplaceParagraphEndsAndStripTags(text);
  }
  // The text is usually a fraction of the part it was cut from; give the
  // rest back rather than hold it for as long as the caller keeps the notes.
  if (text.capacity() / 2 > text.size()) text.shrink_to_fit();
  return Result<std::string>::Of(std::move(text));
}

Result<std::string> StripTags(std::string_view text, std::string_view openDelim,
                              std::string_view closeDelim, const platform::CodePage& codePage) {
  std::string result(text);
  if (const Status stripped =
          StripTagsInPlace(result, openDelim, closeDelim, CharSearcher(codePage), codePage);
      !stripped.ok())
    return Result<std::string>::Error(stripped);
  return Result<std::string>::Of(std::move(result));
}

Result<std::size_t> CountOccurrences(std::string_view sub, std::string_view text,
                                     const platform::CodePage& codePage) {
  if (sub.empty() || text.empty()) return Result<std::size_t>::Error(BadCount());
  const CharSearcher searcher(codePage);
  OccurrenceCounter counter(sub, searcher);
  counter.Feed(text);
  return Result<std::size_t>::Of(counter.count());
}
