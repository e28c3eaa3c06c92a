// Slow, literal versions of the notes text operations: each search walks the
// current text character by character from its start, and each cut really
// cuts the string. Tests and fuzz targets compare the fast versions with them.
#pragma once

#include <cstddef>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/status.h"
#include "platform/platform.h"

// A call's answer as one comparable value: the failure's text (empty on
// success) and the value. Fast and literal versions must agree on both.
template <class F>
auto Outcome(F f) {
  auto result = f();
  return std::make_pair(result.status.reason(), std::move(result.value));
}

namespace reference {

inline Status BadCount() {
  return Status::Failure(Fault::kOther, UiText::Own("カウント文字列不正エラー"));
}

inline std::size_t Find(std::string_view text, std::string_view sub,
                        const platform::CodePage& page) {
  if (sub.empty()) return std::string_view::npos;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.substr(i, sub.size()) == sub) return i;
    i += page.IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
  }
  return std::string_view::npos;
}

inline Result<std::size_t> CountOccurrences(std::string_view sub, std::string_view text,
                                            const platform::CodePage& page) {
  if (sub.empty() || text.empty()) return Result<std::size_t>::Error(BadCount());
  std::string copy(text);
  std::size_t count = 0;
  for (;;) {
    const std::size_t at = Find(copy, sub, page);
    if (at == std::string_view::npos) return Result<std::size_t>::Of(count);
    copy.erase(at, sub.size());
    ++count;
  }
}

inline Result<std::string> StripTags(std::string_view input, std::string_view openDelim,
                                     std::string_view closeDelim, const platform::CodePage& page) {
  std::string text(input);
  std::string result;
  const Result<std::size_t> count =
      CountOccurrences(platform::UpperCase(page, openDelim), platform::UpperCase(page, text), page);
  if (!count.ok()) return Result<std::string>::Error(count.status);
  for (std::size_t pass = 0; pass < count.value; ++pass) {
    const std::size_t p = Find(text, openDelim, page);
    if (p == std::string_view::npos) {
      text.clear();
      break;
    }
    result += text.substr(0, p);
    text.erase(0, p);
    const std::size_t q = Find(text, closeDelim, page);
    if (q == std::string_view::npos) {
      text.clear();
      break;
    }
    text.erase(0, q + closeDelim.size());
  }
  return Result<std::string>::Of(result + text);
}

// Each "<p:sp" tag (not "<p:spPr") through the next "</p:sp>" is cut when
// the first "<p:ph" tag in it says type="hdr", "dt" or "ftr".
inline std::string LeaveOutHeaderShapes(std::string t, const platform::CodePage& page) {
  const auto findTag = [&page](const std::string& text, std::string_view open) {
    for (std::size_t from = 0;;) {
      const std::size_t at = Find(std::string_view(text).substr(from), open, page);
      if (at == std::string_view::npos) return at;
      const std::size_t after = from + at + open.size();
      if (after < text.size() &&
          std::string_view(" \t\r\n/>").find(text[after]) != std::string_view::npos)
        return from + at;
      from += at + 1;
    }
  };
  static const std::regex headerType(
      R"re((^|[ \t\r\n])type[ \t\r\n]*=[ \t\r\n]*("(hdr|dt|ftr)"|'(hdr|dt|ftr)'))re");
  std::string kept;
  for (;;) {
    const std::size_t start = findTag(t, "<p:sp");
    if (start == std::string_view::npos) break;
    kept += t.substr(0, start);
    t.erase(0, start);
    const std::size_t end = Find(t, "</p:sp>", page);
    if (end == std::string_view::npos) break;
    const std::string shape = t.substr(0, end);
    const std::string cut = t.substr(0, end + 7);
    t.erase(0, end + 7);
    const std::size_t placeholder = findTag(shape, "<p:ph");
    if (placeholder != std::string_view::npos) {
      const std::string tag = shape.substr(placeholder + 5);
      const std::size_t close = Find(tag, ">", page);
      if (close != std::string_view::npos && std::regex_search(tag.substr(0, close), headerType))
        continue;
    }
    kept += cut;
  }
  return kept + t;
}

// The cleaning as it was before header shapes were left out.
inline Result<std::string> CleanNotesBody(std::string t, const platform::CodePage& page) {
  const std::size_t endAt = t.find("</p:txBody>");
  const std::size_t numberAt = t.find("type=\"slidenum\"");
  const std::size_t e = endAt == std::string::npos ? 0 : endAt + 1;
  const std::size_t n = numberAt == std::string::npos ? 0 : numberAt + 1;
  if (e >= 1 && n == 0) {
    t = t.substr(0, e - 1);  // the body is the first text body
  } else if (e < n) {
    if (e >= 1) t = t.substr(0, e - 1);
  } else if (e > 1) {
    t = t.substr(e - 1);
  }
  std::string replaced;
  std::string rest = t;
  for (;;) {
    const std::size_t at = Find(rest, "</a:p>", page);
    if (at == std::string_view::npos) break;
    replaced += rest.substr(0, at) + "\r\n";
    rest = rest.substr(at + 6);
  }
  replaced += rest;
  return StripTags(replaced, "<", ">", page);
}

inline Result<std::string> CleanNotesText(std::string t, const platform::CodePage& page) {
  return CleanNotesBody(LeaveOutHeaderShapes(std::move(t), page), page);
}

// Decodes into one zero-filled buffer of two units per byte plus one, reading
// from a copy padded with four zero bytes, then converts up to the first zero.
inline Result<std::string> Utf8ToAnsi(std::string_view input, const platform::CodePage& page) {
  std::string padded(input);
  padded.append(4, '\0');
  std::vector<char16_t> units(input.size() * 2 + 1, 0);
  std::size_t out = 0;
  std::size_t i = 0;
  auto b = [&](std::size_t k) {
    return static_cast<unsigned>(static_cast<unsigned char>(padded[k]));
  };
  while (i < input.size() && b(i) != 0) {
    const unsigned b0 = b(i);
    if (b0 < 0x80) {
      units[out++] = static_cast<char16_t>(b0);
      i += 1;
    } else if (b0 >= 0xC0 && b0 <= 0xDF) {
      units[out++] = static_cast<char16_t>(((b0 & 0x1F) << 6) | (b(i + 1) & 0x3F));
      i += 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      units[out++] =
          static_cast<char16_t>(((b0 & 0x0F) << 12) | ((b(i + 1) & 0x3F) << 6) | (b(i + 2) & 0x3F));
      i += 3;
    } else if (b0 >= 0xF0 && b0 <= 0xF7) {
      const unsigned cp = ((b0 & 0x07) << 18) | ((b(i + 1) & 0x3F) << 12) |
                          ((b(i + 2) & 0x3F) << 6) | (b(i + 3) & 0x3F);
      if (cp < 0x10000 || cp > 0x10FFFF) {
        units[out++] = 0xFFFD;
      } else {
        units[out++] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        units[out++] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
      }
      i += 4;
    } else {
      return Result<std::string>::Error(
          Status::Failure(Fault::kOther, UiText::Own("UTF-8 Unknown code.")));
    }
  }
  std::size_t length = 0;
  while (units[length] != 0) ++length;
  return Result<std::string>::Of(platform::WideToNarrow(page, units.data(), length));
}

}  // namespace reference
