// Paths in the system code page, as a batch receives them, from literals.
#pragma once

#include <initializer_list>
#include <vector>

#include "common/user_path.h"

inline std::vector<UserPath> UserPaths(std::initializer_list<const char*> paths) {
  std::vector<UserPath> result;
  for (const char* path : paths) result.emplace_back(path);
  return result;
}
