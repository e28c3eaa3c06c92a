// The one walk over a folder's tree: listed for removal (files first, then
// folders, children before their parents) or for the files below it.
#pragma once

#include <string>
#include <vector>

#include "common/status.h"

namespace platform::posix {

// A folder below the walked one, with the names of what it holds.
struct ListedFolder {
  std::string path;                // from the walked folder's parent's view
  std::vector<std::string> files;  // regular files
  std::vector<std::string> links;  // symbolic links, never followed
  std::vector<std::string> other;  // anything else but folders
  Status status;                   // why it could not be read (whole)
};

// Lists `path` and every folder below it, parents before their children;
// links are not followed (`path` itself only when `followTop`). A folder
// that cannot be read is kept with its reason, and the walk goes on.
std::vector<ListedFolder> ListTree(const std::string& path, bool followTop);
// Removes the files of `folders`; the reason of the first that is left.
Status RemoveFiles(const std::vector<const ListedFolder*>& folders);
// Removes the (emptied) folders of `tree`, children before their parents;
// the reason of the first that is left.
Status RemoveFolders(const std::vector<ListedFolder>& tree);

}  // namespace platform::posix
