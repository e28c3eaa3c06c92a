// Where a slide's notes are: the target of the slide's relationship of the
// notes-slide type, resolved against the slide part as package names are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The name of the part (as the archive names it: "ppt/notesSlides/x.xml",
// no leading '/') that `target` names from the part `sourcePart`
// ("ppt/slides/slide3.xml"): relative to the source's folder, or from the
// package root when it starts with '/'; "." and ".." segments applied (the
// source's too) and the target's percent-escapes decoded. Nullopt when it climbs above the root,
// names a folder, or decodes to a segment that would be read as more than one.
// With `decodeEscapes` false, the target's segments are taken as written
// (an archive that stores the escaped name).
std::optional<std::string> ResolvePartName(std::string_view sourcePart, std::string_view target,
                                           bool decodeEscapes = true);

// The notes part a slide links to, from the bytes of the slide's
// relationship part (UTF-8 with or without its mark, UTF-16 with its mark;
// any line structure). External targets are no part. Nullopt when the slide
// links no notes.
std::optional<std::string> LinkedNotesPart(std::string_view slidePart,
                                           std::string_view relationshipBytes,
                                           bool decodeEscapes = true);
