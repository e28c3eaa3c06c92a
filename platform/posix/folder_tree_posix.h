// A folder's tree listed for removal, then removed files first and folders
// after, children before their parents.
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
