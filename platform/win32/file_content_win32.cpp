#include "platform/file_operations.h"
#include "platform/platform.h"

namespace platform {

// Windows opens a folder only with a flag of its own: asking first costs
// little beside the open.
Result<std::unique_ptr<FileContent>> OpenFileContentIfFile(const UserPath& path) {
  if (!FileExists(path)) return Result<std::unique_ptr<FileContent>>::Of(nullptr);
  return OpenFileContent(path);
}

}  // namespace platform
