/*
 * Hands out the interface last given to SetUi, or the platform's default when that is null.
 */
#include "common/user_interface.h"

#include "platform/platform.h"

namespace platform {
namespace {
// Borrowed, never deleted here: the object must live as long as it is set.
UserInterface* replacement = nullptr;
}

UserInterface& Ui() { return replacement ? *replacement : DefaultUserInterface(); }

void SetUi(UserInterface* ui) { replacement = ui; }

}  // namespace platform
