#include "platform/posix/folder_tree_posix.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

namespace platform::posix {

bool ListTree(const std::string& path, std::vector<ListedFolder>& tree) {
  tree.push_back({path, {}});
  for (std::size_t i = 0; i < tree.size(); ++i) {
    const int fd = ::open(tree[i].path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
      ::close(fd);
      return false;
    }
    std::vector<std::string> folders;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      bool isFolder = entry->d_type == DT_DIR;
      if (entry->d_type == DT_UNKNOWN) {
        struct stat info;
        isFolder =
            ::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
      }
      (isFolder ? folders : tree[i].files).emplace_back(name);
    }
    const bool readAll = errno == 0;
    ::closedir(dir);
    if (!readAll) return false;
    for (const std::string& name : folders) tree.push_back({tree[i].path + '/' + name, {}});
  }
  return true;
}

bool RemoveFiles(const std::vector<const ListedFolder*>& folders) {
  bool ok = true;
  for (const ListedFolder* folder : folders) {
    const int fd = ::open(folder->path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    for (const std::string& name : folder->files)
      if (::unlinkat(fd, name.c_str(), 0) != 0 && errno != ENOENT) ok = false;
    ::close(fd);
  }
  return ok;
}

bool RemoveFolders(const std::vector<ListedFolder>& tree) {
  bool ok = true;
  for (auto it = tree.rbegin(); it != tree.rend(); ++it)
    if (::rmdir(it->path.c_str()) != 0) ok = false;
  return ok;
}

}  // namespace platform::posix
