// A deck's scratch folder handed to the background removal: its path is free
// at once, and the folder is gone once the removal has finished.
#include "platform/posix/command/background_removal_posix.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

void MakeDeckFolder(const fs::path& folder) {
  fs::create_directories(folder / "ppt" / "slides");
  std::ofstream(folder / "ppt" / "slides" / "slide1.xml") << "<p:sld/>";
  std::ofstream(folder / "[Content_Types].xml") << "<Types/>";
}

TEST(BackgroundRemoval, FreesThePathAtOnceAndRemovesEverythingByTheEnd) {
  TempFolder root;
  const fs::path deck0 = fs::path(root.path()) / "deck0";
  const fs::path deck1 = fs::path(root.path()) / "deck1";
  MakeDeckFolder(deck0);
  MakeDeckFolder(deck1);
  {
    platform::posix::BackgroundRemoval removal;
    ASSERT_TRUE(removal.Remove(deck0.string()));
    EXPECT_FALSE(fs::exists(deck0));
    // The same path can be used again while the old folder goes.
    MakeDeckFolder(deck0);
    ASSERT_TRUE(removal.Remove(deck0.string()));
    ASSERT_TRUE(removal.Remove(deck1.string()));
    EXPECT_TRUE(removal.Finish().empty());
    EXPECT_TRUE(fs::is_empty(root.path()));
  }
  // What cannot be moved aside is left to the caller.
  platform::posix::BackgroundRemoval removal;
  EXPECT_FALSE(removal.Remove((fs::path(root.path()) / "missing").string()));
  EXPECT_TRUE(removal.Finish().empty());
}

// Enough files for the removal to share them out between two threads.
TEST(BackgroundRemoval, RemovesALargeTreeWithBothThreads) {
  TempFolder root;
  const fs::path deck = fs::path(root.path()) / "deck0";
  for (const char* folder : {"ppt/slides", "ppt/slides/_rels", "ppt/notesSlides", "ppt/media"}) {
    fs::create_directories(deck / folder);
    for (int i = 0; i < 150; ++i)
      std::ofstream(deck / folder / ("part" + std::to_string(i) + ".xml")) << "<p/>";
  }
  platform::posix::BackgroundRemoval removal;
  ASSERT_TRUE(removal.Remove(deck.string()));
  EXPECT_TRUE(removal.Finish().empty());
  EXPECT_TRUE(fs::is_empty(root.path()));
}

}  // namespace
