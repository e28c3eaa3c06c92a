// The system's file operations, each platform's own: SystemFileSystem()
// hands them out, and the platform implementations use them among
// themselves. Nothing above the platform layer includes this; it goes
// through platform::FileSystem instead.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/user_path.h"
#include "platform/platform.h"

namespace platform {

bool FileExists(const UserPath& path);
bool FolderExists(const UserPath& path);
Result<std::unique_ptr<FileContent>> OpenFileContent(const UserPath& path);
Result<std::unique_ptr<FileContent>> OpenFileContentIfFile(const UserPath& path);
std::unique_ptr<PendingFile> NewPendingFile(const UserPath& path);
std::unique_ptr<ArchiverInput> NameForArchiver(const UserPath& deck, const UserPath& scratchFolder);
Status DeleteFolder(const UserPath& path);
std::unique_ptr<ProcessLock> LockExclusively(const UserPath& lockFilePath);
Status ForceDirectories(const UserPath& path);
Result<PathFacts> Look(const UserPath& path);
Result<std::unique_ptr<FileReader>> OpenReader(const UserPath& path);
FolderTree FilesBelow(const UserPath& folder);

}  // namespace platform
