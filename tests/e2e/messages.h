// The program's user-visible texts as they reach standard error under a
// Japanese UTF-8 locale (the program's own texts) and, where cases need
// them, under any other (English), and the output pieces the cases build
// expectations from.
#pragma once

#include <string>

namespace msg {

inline const std::string kTitle = "orvindalmquessa";
inline const std::string kUsage =
    "pptxファイルをOrvindalmquessa.exeにD＆Dするとノートを抽出します。";
inline const std::string kRejected = "pptxファイル(PowerPoint 2007形式)以外には対応できません。";
inline const std::string kNotesNotFound = "[Orvindalmquessa error: notesSlide*.xml is not found.]";

// A plain message or an error, one line. Errors whose text ends in a byte
// above "." get a "." appended; pass the text as shown.
inline std::string Line(const std::string& text) { return kTitle + ": " + text + "\n"; }
// A message about one argument, which it names.
inline std::string Line(const std::string& argument, const std::string& text) {
  return kTitle + ": " + argument + ": " + text + "\n";
}

namespace en {
inline const std::string kRejected = "not a .pptx deck, skipped";
inline const std::string kUsage = "give it .pptx decks to extract their notes (see --help)";
}  // namespace en

// The question asked at a terminal about an existing notes file.
inline std::string OverwriteQuestion(const std::string& deckPath) {
  return kTitle + ": " + deckPath + ".txt はすでに存在します。上書きしますか? [y/N] ";
}

namespace en {
// Existing notes kept without -f, as said about the deck: the message names
// the notes file.
inline std::string NotOverwritten(const std::string& notesFile) {
  return notesFile + " already exists; not overwritten (use -f)";
}
inline const std::string kNothingRead = "no slide could be read, nothing written";
}  // namespace en

inline std::string Header(int k) {
  return "############### Slide " + std::to_string(k) + " ###############\r\n";
}

}  // namespace msg
