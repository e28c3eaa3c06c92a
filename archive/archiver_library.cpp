/*
 * Releases a held library once.
 */
#include "archive/archiver_library.h"

bool ArchiverLibrary::Free() {
  if (handle_ == 0) return false;
  const bool released = platform::CloseLibrary(handle_);
  // Cleared even after a failed release, so it is not retried.
  handle_ = 0;
  return released;
}
