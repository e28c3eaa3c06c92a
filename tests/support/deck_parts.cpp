/*
 * Builds the XML parts of a small test deck as strings by joining fixed markup with the caller's
 * values. Each builder starts with the shared declaration and the chosen line end, then appends
 * the part's document with no further line breaks. The parts refer to one another by relationship
 * ids and relative targets, so the presentation part and its relationship part must be built for
 * the same number of slides. Text and targets go in unescaped, so callers pass them already fit
 * for XML.
 */
#include "support/deck_parts.h"

#include <cstddef>

// The extern declaration in the header gives this const array external linkage; without it the
// name would be local to this file.
const char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";

std::string SlideRelsPart(int notesNumber, std::string_view lineEnd) {
  std::string part =
      kXmlDeclaration + std::string(lineEnd) +
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/>";
  // The layout link is present in either case, so a slide without notes still has a non-empty
  // relationship part. With 3 the target ends in notesSlide3.xml.
  if (notesNumber != 0) {
    part +=
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/relationships/notesSlide\" Target=\"../notesSlides/notesSlide" +
        std::to_string(notesNumber) + ".xml\"/>";
  }
  return part + "</Relationships>";
}

std::string NotesPart(const std::vector<std::string>& paragraphs, std::string_view lineEnd) {
  std::string part =
      kXmlDeclaration + std::string(lineEnd) +
      "<p:notes xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld><p:spTree>"
      "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Slide Image\"/></p:nvSpPr></p:sp>"
      "<p:sp><p:nvSpPr><p:nvPr><p:ph type=\"body\" idx=\"1\"/></p:nvPr></p:nvSpPr>"
      "<p:txBody><a:bodyPr/><a:lstStyle/>";
  // An empty list leaves a body shape that has no paragraphs.
  for (const std::string& p : paragraphs)
    part += "<a:p><a:r><a:rPr lang=\"en-US\" dirty=\"0\"/><a:t>" + p + "</a:t></a:r></a:p>";
  // The slide-number shape carries its own text, "1", after the body, so a reader that gathers
  // text from the whole part picks it up too.
  return part +
         "</p:txBody></p:sp><p:sp><p:nvSpPr><p:nvPr><p:ph type=\"sldNum\" idx=\"10\"/></p:nvPr>"
         "</p:nvSpPr><p:txBody><a:bodyPr/><a:p><a:fld id=\"{0}\" type=\"slidenum\"><a:t>1</a:t>"
         "</a:fld><a:endParaRPr/></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:notes>";
}

std::string PresentationPart(std::size_t count, std::string_view lineEnd) {
  std::string part =
      kXmlDeclaration + std::string(lineEnd) +
      "<p:presentation xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships\" xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">"
      "<p:sldIdLst>";
  // Ids start at rId2 to match PresentationRelsPart: a count of 2 gives slide 256 with rId2 and
  // 257 with rId3.
  for (std::size_t i = 0; i < count; ++i)
    part += "<p:sldId id=\"" + std::to_string(256 + i) + "\" r:id=\"rId" + std::to_string(i + 2) +
            "\"/>";
  return part + "</p:sldIdLst><p:notesSz cx=\"6858000\" cy=\"9144000\"/></p:presentation>";
}

std::string PresentationRelsPart(const std::vector<std::string>& targets,
                                 std::string_view lineEnd) {
  std::string part =
      kXmlDeclaration + std::string(lineEnd) +
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (std::size_t i = 0; i < targets.size(); ++i)
    part += "<Relationship Id=\"rId" + std::to_string(i + 2) +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "slide\" Target=\"" +
            targets[i] + "\"/>";
  return part + "</Relationships>";
}

std::string TitledSlidePart(std::string_view title, std::string_view lineEnd) {
  return kXmlDeclaration + std::string(lineEnd) +
         "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
         "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld>"
         "<p:spTree><p:sp><p:nvSpPr><p:nvPr><p:ph type=\"title\"/></p:nvPr></p:nvSpPr>"
         "<p:txBody><a:bodyPr/><a:p><a:r><a:t>" +
         std::string(title) + "</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>";
}
