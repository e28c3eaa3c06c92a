/*
 * Shows one message with the number of replaced characters, and stays silent at zero.
 */
#include "pipeline/replaced_characters.h"

#include <string>

bool TellReplacedCharacters(std::size_t replaced, UserInterface& ui) {
  if (replaced == 0) return false;
  ui.ShowMessage(UiText::Narrow(std::to_string(replaced)) +
                 UiText::Own(" 文字はロケールの文字コードで表せないので、「?」に置き換えました"));
  return true;
}
