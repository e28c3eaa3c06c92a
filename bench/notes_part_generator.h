// Builds the second line of a large notes part: a notes body of many
// paragraphs mixing ASCII and Japanese runs, then the slide-number shape.
#pragma once

#include <cstddef>
#include <string>

inline std::string GenerateNotesPart(std::size_t targetBytes, std::size_t paragraphs) {
  static const char* const kPhrases[] = {
      "Quarterly results ",
      "\xE5\xA3\xB2\xE4\xB8\x8A\xE3\x81\xAF\xE5\x89\x8D\xE5\xB9\xB4\xE6\xAF\x94",  // 売上は前年比
      "12.5% ",
      "\xE5\xA2\x97\xE5\x8A\xA0\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x97\xE3\x81\x9F\xE3\x80"
      "\x82",  // 増加しました。
      "R&amp;D ",
      "\xE6\xAC\xA1\xE3\x81\xAE\xE3\x82\xB9\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\x89\xE3\x81"
      "\xA7",  // 次のスライドで
      "details ",
      "\xE8\xAA\xAC\xE6\x98\x8E\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x99",  // 説明します
      " (see appendix) ",
  };
  const std::string head =
      "<p:notes xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
      "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld><p:spTree>"
      "<p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
      "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>"
      "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Slide Image Placeholder 1\"/><p:cNvSpPr>"
      "<a:spLocks noGrp=\"1\" noRot=\"1\" noChangeAspect=\"1\"/></p:cNvSpPr><p:nvPr>"
      "<p:ph type=\"sldImg\"/></p:nvPr></p:nvSpPr><p:spPr/></p:sp>"
      "<p:sp><p:nvSpPr><p:cNvPr id=\"3\" name=\"Notes Placeholder 2\"/><p:cNvSpPr>"
      "<a:spLocks noGrp=\"1\"/></p:cNvSpPr><p:nvPr><p:ph type=\"body\" idx=\"1\"/></p:nvPr>"
      "</p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle/>";
  const std::string tail =
      "</p:txBody></p:sp><p:sp><p:nvSpPr><p:cNvPr id=\"4\" name=\"Slide Number Placeholder 3\"/>"
      "<p:cNvSpPr><a:spLocks noGrp=\"1\"/></p:cNvSpPr><p:nvPr><p:ph type=\"sldNum\" sz=\"quarter\" "
      "idx=\"5\"/></p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle/><a:p>"
      "<a:fld id=\"{3A8E5B27-1F0C-4D2E-9B4A-6C7D8E9F0A1B}\" type=\"slidenum\"><a:rPr "
      "lang=\"ja-JP\" "
      "altLang=\"en-US\"/><a:t>1</a:t></a:fld><a:endParaRPr lang=\"ja-JP\" "
      "altLang=\"en-US\"/></a:p>"
      "</p:txBody></p:sp></p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>"
      "</p:notes>";
  const std::string runOpen = "<a:r><a:rPr lang=\"ja-JP\" altLang=\"en-US\" dirty=\"0\"/><a:t>";
  const std::string runClose = "</a:t></a:r>";
  const std::string empty =
      "<a:p><a:endParaRPr lang=\"ja-JP\" altLang=\"en-US\" dirty=\"0\"/></a:p>";
  const std::size_t empties = paragraphs / 10;
  const std::size_t fixed = head.size() + tail.size() + empties * empty.size();
  const std::size_t filled = paragraphs - empties;
  const std::size_t markup = 5 + 2 * (runOpen.size() + runClose.size()) + 6;
  const std::size_t share = targetBytes > fixed ? (targetBytes - fixed) / filled : 0;
  const std::size_t textBytes = share > markup ? share - markup : 0;

  std::string part;
  part.reserve(targetBytes + 4096);
  part += head;
  std::size_t phrase = 0;
  std::string text;
  for (std::size_t i = 0; i < paragraphs; ++i) {
    if (i % 10 == 9) {
      part += empty;
      continue;
    }
    // Whole phrases up to the paragraph's share, padded with spaces, in two runs.
    text.clear();
    for (;;) {
      const std::string next = kPhrases[phrase % (sizeof kPhrases / sizeof kPhrases[0])];
      if (text.size() + next.size() > textBytes) break;
      text += next;
      ++phrase;
    }
    text.append(textBytes - text.size(), ' ');
    std::size_t half = text.size() / 2;
    while (half < text.size() && (static_cast<unsigned char>(text[half]) & 0xC0) == 0x80) ++half;
    part += "<a:p>";
    part += runOpen;
    part.append(text, 0, half);
    part += runClose;
    part += runOpen;
    part.append(text, half);
    part += runClose;
    part += "</a:p>";
  }
  part += tail;
  return part;
}
