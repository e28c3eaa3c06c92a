/*
 * Walks a folder tree into a flat list, then deletes from such a list. ListTree opens each folder,
 * sorts its entries by kind and appends subfolders to the list it is still looping over.
 * RemoveFiles unlinks the names recorded for each folder, and RemoveFolders then removes the
 * directories, which rmdir only does once they are empty.
 */
#include "platform/posix/folder_tree_posix.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

namespace platform::posix {

std::vector<ListedFolder> ListTree(const std::string& path, bool followTop) {
  std::vector<ListedFolder> tree;
  tree.push_back({path, {}, {}, {}, {}});
  // The list doubles as the work queue: folders pushed below are visited by later rounds. Entries
  // are reached by index because push_back may reallocate and would invalidate a reference.
  for (std::size_t i = 0; i < tree.size(); ++i) {
    const int noFollow = i == 0 && followTop ? 0 : O_NOFOLLOW;
    const int fd = ::open(tree[i].path.c_str(), O_RDONLY | O_DIRECTORY | noFollow | O_CLOEXEC);
    DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (dir == nullptr) {
      // errno is stored before close, which could overwrite it.
      tree[i].status = Status::Error(errno);
      if (fd >= 0) ::close(fd);
      continue;
    }
    std::vector<std::string> folders;
    for (;;) {
      // readdir returns null both at the end and on an error; only a cleared errno tells them
      // apart.
      errno = 0;
      const dirent* entry = ::readdir(dir);
      if (entry == nullptr) {
        if (errno != 0) tree[i].status = Status::Error(errno);
        break;
      }
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      unsigned char type = entry->d_type;
      // Some file systems do not report the type, so the entry itself is examined, without
      // following a link.
      if (type == DT_UNKNOWN) {
        struct stat info;
        if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0)
          type = S_ISDIR(info.st_mode)   ? DT_DIR
                 : S_ISREG(info.st_mode) ? DT_REG
                 : S_ISLNK(info.st_mode) ? DT_LNK
                                         : DT_UNKNOWN;
      }
      if (type == DT_DIR)
        folders.emplace_back(name);
      else if (type == DT_REG)
        tree[i].files.emplace_back(name);
      else if (type == DT_LNK)
        tree[i].links.emplace_back(name);
      else
        tree[i].other.emplace_back(name);
    }
    ::closedir(dir);
    const std::string base = tree[i].path.ends_with('/') ? tree[i].path : tree[i].path + '/';
    for (const std::string& name : folders) tree.push_back({base + name, {}, {}, {}, {}});
  }
  return tree;
}

Status RemoveFiles(const std::vector<const ListedFolder*>& folders) {
  Status first;
  for (const ListedFolder* folder : folders) {
    const int fd = ::open(folder->path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Status::Error(errno);
    for (const auto* names : {&folder->files, &folder->links, &folder->other})
      for (const std::string& name : *names)
        if (::unlinkat(fd, name.c_str(), 0) != 0 && errno != ENOENT && first.ok())
          first = Status::Error(errno);
    ::close(fd);
  }
  return first;
}

Status RemoveFolders(const std::vector<ListedFolder>& tree) {
  Status first;
  // Children were appended after their parent, so going backwards empties each folder before its
  // own rmdir.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it)
    if (::rmdir(it->path.c_str()) != 0 && first.ok()) first = Status::Error(errno);
  return first;
}

}  // namespace platform::posix
