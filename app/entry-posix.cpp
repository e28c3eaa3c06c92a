// Command-line program: the arguments are the decks; messages go to
// standard error and an error ends the process with status 1.
#include <string>
#include <vector>

#include "app/main.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return RunBatch(arguments) ? 0 : 1;
}
