#include "platform/file_operations.h"
#include "platform/platform.h"

namespace platform {

// Windows opens a folder only with a flag of its own: asking first costs
// little beside the open.
std::unique_ptr<FileContent> OpenFileContentIfFile(const UserPath& path) {
  return FileExists(path) ? OpenFileContent(path) : nullptr;
}

}  // namespace platform
