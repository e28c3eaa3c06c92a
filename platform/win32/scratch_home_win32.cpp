#include "platform/platform.h"

namespace platform {

// Windows keeps the scratch folder in the program folder, always.
std::string ScratchHome(const std::string& programFolder) { return programFolder; }

}  // namespace platform
