// Command-line program: the arguments are the decks; messages go to
// standard error and an error ends the process with status 1.
#include <memory>
#include <string>
#include <vector>

#include "app/application_title.h"
#include "app/main.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  const std::vector<UserPath> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const std::unique_ptr<UserInterface> ui =
      platform::NewUserInterface(ApplicationTitleOf(platform::ExecutablePath()));
  return RunBatch(arguments, ProgramDeckRunner(*ui), *ui) ? 0 : 1;
}
