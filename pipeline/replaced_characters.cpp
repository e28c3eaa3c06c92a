#include "pipeline/replaced_characters.h"

#include <string>

#include "platform/platform.h"

bool TellReplacedCharacters(UserInterface& ui) {
  const std::size_t replaced = platform::TakeReplacedCharacterCount();
  if (replaced == 0) return false;
  ui.ShowMessage(UiText::Narrow(std::to_string(replaced)) +
                 UiText::Own(" 文字はロケールの文字コードで表せないので、「?」に置き換えました"));
  return true;
}
