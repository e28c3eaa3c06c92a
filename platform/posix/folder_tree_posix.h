// A folder's tree listed for removal, and its removal in parts, so that
// folder removal and the command's background removal share one walk.
#pragma once

#include <string>
#include <vector>

namespace platform::posix {

// A folder below the one being removed, with the names of what it holds.
struct ListedFolder {
  std::string path;                // from the removed folder's parent's view
  std::vector<std::string> files;  // anything but folders
};

// Lists `path` and every folder below it, parents before their children;
// links are not followed. False when a folder cannot be read.
bool ListTree(const std::string& path, std::vector<ListedFolder>& tree);
// Removes the files of `folders`. False when any is left.
bool RemoveFiles(const std::vector<const ListedFolder*>& folders);
// Removes the (emptied) folders of `tree`, children before their parents.
// False when any is left.
bool RemoveFolders(const std::vector<ListedFolder>& tree);

}  // namespace platform::posix
