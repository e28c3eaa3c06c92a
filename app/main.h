// The window module: the batch over the command-line arguments.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "archive/deck_parts.h"
#include "common/user_interface.h"
#include "common/user_path.h"
#include "platform/platform.h"

// Runs one accepted deck; ExtractNotes in the program.
using DeckRunner = std::function<void(const UserPath& deckPath)>;

// Runs the whole batch: the usage message when there are no arguments,
// otherwise each argument in order, a deck run for every one that contains
// ".pptx" and the rejection message for the others. `arguments` are the
// command-line arguments 1..n (the program path not included).
// An AppError from a deck run leaves at once; the caller shows it.
void FormCreate(const std::vector<UserPath>& arguments, const DeckRunner& runDeck,
                UserInterface& ui);

// FormCreate with the error box around it, as the program entry runs it.
// True when the batch ended normally (the application then ends), false
// after an error.
bool RunBatch(const std::vector<UserPath>& arguments, const DeckRunner& runDeck, UserInterface& ui);

// One deck as the program runs it: its parts from `open`, the notes file's
// text written beside it (deck path + ".txt") in `codePage`. An existing
// file is replaced only after the user's OK, and never by nothing (a deck
// without slides). Raises AppError on the first failure; an unpacked folder
// then stays.
void ExtractNotes(const UserPath& deckPath, const DeckPartsOpener& open, UserInterface& ui,
                  platform::FileSystem& files, const platform::CodePage& codePage);

// The deck runner of the program itself: the scratch folder in the program's
// own folder, the archiver libraries, `ui` for every box and `files` for every file
// operation, the notes in `codePage`. Both must outlive the runner.
DeckRunner ProgramDeckRunner(UserInterface& ui, platform::FileSystem& files,
                             const platform::CodePage& codePage);
