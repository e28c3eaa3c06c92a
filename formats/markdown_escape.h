// Text for Markdown that a CommonMark renderer shows character for
// character: notes lines, slide titles and section names.
#pragma once

#include <string>
#include <string_view>

// Appends `line` (no CR or LF in it) so that, as a line of a paragraph or a
// heading's text, it renders as exactly its characters: nothing in it
// starts raw HTML, an entity, a code span or fence, emphasis, a link, a
// table, a list, a block quote, a heading, a thematic break or a setext
// underline. Punctuation that could do so gets a backslash; the characters
// that a renderer would drop or fold (spaces at either end or after another
// space, any tab) are written as character references, which also keeps
// indentation from making code.
void AppendEscapedMarkdown(std::string_view line, std::string& out);

std::string EscapedMarkdown(std::string_view line);
