// Parts of a minimal deck as PowerPoint lays them out: the XML declaration
// on a line of its own, then the part's document on one line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The XML declaration that opens every part.
extern const char kXmlDeclaration[];

// A slide relationship part linking notes part `notesNumber` (none when 0).
std::string SlideRelsPart(int notesNumber, std::string_view lineEnd = "\r\n");

// A notes part: the notes body with one run per paragraph, then the
// slide-number shape.
std::string NotesPart(const std::vector<std::string>& paragraphs,
                      std::string_view lineEnd = "\r\n");

// A presentation part whose slide list names slides 256, 257, … through the
// relationships rId2, rId3, …, `count` of them.
std::string PresentationPart(std::size_t count, std::string_view lineEnd = "\r\n");

// The presentation's relationship part: rId2, rId3, … are slides whose
// targets (relative to ppt/) are `targets`, in that order.
std::string PresentationRelsPart(const std::vector<std::string>& targets,
                                 std::string_view lineEnd = "\r\n");

// A slide part whose title placeholder holds `title` (no title when empty).
std::string TitledSlidePart(std::string_view title, std::string_view lineEnd = "\r\n");
