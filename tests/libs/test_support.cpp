/*
 * Reads a folder tree from disk into a map, so that a test can check a whole output with one
 * comparison.
 */
#include "test_support.h"

#include "support/temp_folder.h"

namespace ziptest {

std::map<std::string, std::string> Tree(const std::filesystem::path& root) {
  std::map<std::string, std::string> tree;
  if (!std::filesystem::exists(root)) return tree;
  for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
    const std::string relative = item.path().lexically_relative(root).generic_string();
    // Asked first, because is_directory follows a link and would list a link to a folder as a
    // folder.
    if (item.is_symlink())
      tree[relative + "@"] = "";
    else if (item.is_directory())
      tree[relative + "/"] = "";
    else
      tree[relative] = ReadWholeFile(item.path().string());
  }
  return tree;
}

}  // namespace ziptest
