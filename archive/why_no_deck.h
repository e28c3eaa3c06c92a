// Why a file cannot be a deck, told by its first bytes: empty, or a
// compound file (a password-protected deck, which is a compound file
// holding the real one; a legacy PowerPoint file; another compound file).
// Asked only once the archive reader could not read the file, which decides
// what it can read (a deck behind a self-extractor's stub too).
#pragma once

#include <optional>
#include <string_view>

#include "common/status.h"
#include "common/user_path.h"
#include "platform/platform.h"

// The reason for the file at `deck`, read through one opening of it; the
// system's reason when it cannot be read; nullopt when its first bytes say
// nothing and the archive reader's reason stands.
std::optional<Status> WhyNoDeck(const UserPath& deck, platform::FileSystem& files);

// The same for a deck held in memory.
std::optional<Status> WhyNoDeck(std::string_view deck);
