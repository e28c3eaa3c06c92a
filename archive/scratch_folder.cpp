/*
 * Builds the paths by plain concatenation; the disk is not touched here.
 */
#include "archive/scratch_folder.h"

std::string ScratchFolderIn(const std::string& programFolder) {
  return programFolder + "temp_orvindalmquessa";
}

std::string ScratchLockFile(const std::string& scratchFolder) { return scratchFolder + ".lock"; }

UiText FolderNotRemovedText() { return UiText::Own("フォルダの削除に失敗しました。"); }
