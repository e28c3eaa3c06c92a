// Text for Markdown that a renderer shows character for character, under
// CommonMark, GitHub's dialect and pandoc's own Markdown alike: notes
// lines, slide titles and section names.
#pragma once

#include <string>
#include <string_view>

// Appends `line` (no CR or LF in it) so that, as a line of a paragraph or a
// heading's text, it renders as exactly its characters: nothing in it
// starts raw HTML, an entity, a code span or fence, emphasis, a link, a
// span or note, a citation, math, a sub- or superscript, an emoji, a
// table, a list, a definition, a block quote or div, a heading or its
// attributes, a thematic break or a setext underline, and smart
// punctuation makes no dash, ellipsis, curly quote or no-break space of
// it. Punctuation that could do so gets a backslash (ASCII punctuation is
// what every reader unescapes); an opening curly quote, which no backslash
// escapes under CommonMark, and the characters that a renderer would drop
// or fold (spaces at either end or after another space, any tab) are
// written as character references, which also keeps indentation from
// making code.
void AppendEscapedMarkdown(std::string_view line, std::string& out);

std::string EscapedMarkdown(std::string_view line);
