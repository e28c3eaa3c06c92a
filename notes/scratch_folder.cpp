/*
 * Builds both paths by appending alone, so `programFolder` must bring its trailing separator.
 */
#include "notes/scratch_folder.h"

std::string ScratchFolderIn(const std::string& programFolder) {
  return programFolder + "temp_orvindalmquessa";
}

std::string ScratchLockFile(const std::string& scratchFolder) { return scratchFolder + ".lock"; }
