// The fast, single-pass versions must give exactly what the literal
// algorithms give, errors included, on many small random texts whose bytes
// are chosen to collide: delimiters, letters in both cases, lead bytes and
// bytes that can be both lead and second bytes in Shift_JIS.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "notes/char_search.h"
#include "notes/clean_notes_text.h"
#include "notes/utf8_to_ansi.h"
#include "support/code_page.h"
#include "support/reference_algorithms.h"

namespace {

class CrossCheck : public CodePageTest {
 protected:
  std::string RandomText(std::string_view alphabet, std::size_t maxLength) {
    std::string text(std::uniform_int_distribution<std::size_t>(0, maxLength)(random_), '\0');
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (char& c : text) c = alphabet[pick(random_)];
    return text;
  }
  std::mt19937 random_{20240611};
};

constexpr std::string_view kBytes = "<>ab/AB\x88\x82\x9F\xA0@x";

TEST_P(CrossCheck, CharAwareSearch) {
  for (int i = 0; i < 20000; ++i) {
    const std::string text = RandomText(kBytes, 16);
    const std::string sub = RandomText(kBytes, 3);
    ASSERT_EQ(CharSearcher(codePage()).Find(text, sub), reference::Find(text, sub, codePage()))
        << Hex(text) << " / " << Hex(sub);
  }
}

TEST_P(CrossCheck, CountOccurrences) {
  for (int i = 0; i < 20000; ++i) {
    // A small alphabet makes deletions join new occurrences often.
    const std::string text = RandomText(i % 2 ? "ab\x88" : "abA\x88\x82@", 24);
    const std::string sub = RandomText(i % 2 ? "ab\x88" : "abA\x88\x82@", 3);
    ASSERT_EQ(Outcome([&] { return CountOccurrences(sub, text, codePage()); }),
              Outcome([&] { return reference::CountOccurrences(sub, text, codePage()); }))
        << Hex(text) << " / " << Hex(sub);
  }
}

TEST_P(CrossCheck, StripTags) {
  const std::string_view delimiters[] = {"<", ">", "a", "A", "\x88", "<a", "a>", "\x88<", "<>"};
  for (int i = 0; i < 20000; ++i) {
    const std::string text = RandomText(kBytes, 20);
    const std::string_view open = delimiters[i % 9];
    const std::string_view close = delimiters[(i / 9) % 9];
    ASSERT_EQ(Outcome([&] { return StripTags(text, open, close, codePage()); }),
              Outcome([&] { return reference::StripTags(text, open, close, codePage()); }))
        << Hex(text) << " / " << Hex(std::string(open)) << " / " << Hex(std::string(close));
  }
}

TEST_P(CrossCheck, CleanNotesText) {
  // Shapes and placeholders too: the header, date and footer shapes are
  // left out before the body is looked for.
  const std::string_view pieces[] = {
      "</p:txBody>", "type=\"slidenum\"", "</a:p>", "<a:p>", "<a:t>", "</a:t>", "<", ">", "x",
      "\x82\xA0", "\x88", "&amp;", "<p:sp>", "<p:sp ", "<p:spPr>", "</p:sp>", "<p:ph type=\"dt\"/>",
      "<p:ph sz='quarter' type='ftr'>", "<p:ph type=\"body\" idx=\"1\"/>", "<p:ph type=\"hdr\"",
      "<p:phx type=\"dt\">",
      // Markers that a left-out shape between
      // their halves joins.
      "</p:tx", "Body>", "type=\"slide", "num\""};
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const int count = std::uniform_int_distribution<int>(0, 12)(random_);
    for (int k = 0; k < count; ++k)
      text += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random_)];
    ASSERT_EQ(Outcome([&] { return CleanNotesText(text, codePage()); }),
              Outcome([&] { return reference::CleanNotesText(text, codePage()); }))
        << Hex(text);
  }
}

TEST_P(CrossCheck, Utf8ToAnsi) {
  static const char bytes[] = "\x00\x41\x7F\x80\xBF\xC0\xC3\xDF\xE0\xE3\xED\xEF\xF0\xF4\xF7\xF8";
  for (int i = 0; i < 20000; ++i) {
    const std::string text = RandomText(std::string_view(bytes, sizeof bytes - 1), 12);
    ASSERT_EQ(Outcome([&] { return Utf8ToAnsi(text, converter()); }),
              Outcome([&] { return reference::Utf8ToAnsi(text, codePage()); }))
        << Hex(text);
  }
}

// The tag count upper-cases long texts piece by piece; a double-byte
// character or an occurrence may straddle the cut.
TEST_P(CrossCheck, StripTagsAcrossPieces) {
  const std::string_view opens[] = {"<", "\x88<", "<a", "a"};
  for (std::size_t length = 64 * 1024 - 3; length <= 64 * 1024 + 2; ++length) {
    for (const std::string_view open : opens) {
      std::string text(length, 'x');
      text[0] = '\x88';
      text += "\x83<a>\x88<a>\x88\x88<b>c<a>d";
      text.insert(length - 1,
                  "\x83"
                  "a"
                  "\x88\x88\x88");
      SCOPED_TRACE(length);
      ASSERT_EQ(Outcome([&] { return StripTags(text, open, ">", codePage()); }),
                Outcome([&] { return reference::StripTags(text, open, ">", codePage()); }));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(CodePages, CrossCheck, ::testing::Values("UTF-8", "CP932"));

}  // namespace
