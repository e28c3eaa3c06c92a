/*
 * Makes a short title from an executable's path, so that DECK.EXE becomes Deck.
 */
#include "platform/application_title.h"

#include "platform/platform.h"

std::string ApplicationTitleOf(std::string_view executablePath,
                               const platform::CodePage& codePage) {
  const std::size_t nameStart = platform::FolderOf(executablePath).size();
  std::string name = platform::OemToSystem(executablePath.substr(nameStart));
  name = name.substr(0, name.find('.'));
  // On an empty name substr(1) below would throw, and a single byte has nothing to lower.
  if (name.size() <= 1) return name;
  return name.substr(0, 1) + platform::LowerCase(codePage, std::string_view(name).substr(1));
}
