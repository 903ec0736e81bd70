// Tests of the helpers every test shares, where a fault of theirs would
// reach other tests: a test directory is removed whole.
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Read-only files, folders in folders, and a folder named like a drive, as
// the setup tests make for LORD's C:\LORD. Under wine, a walk that took
// that folder for the directory around it went round in it until the wine
// server had no handle left for any process (whose opens then failed with
// "Too many open files"), and left the directory behind.
TEST(ScopedTempDir, IsRemovedWholeWhateverItHolds) {
  std::string path;
  {
    ScopedTempDir dir;
    path = dir.path();
    ASSERT_TRUE(MakeDir(dir.File("a")));
    ASSERT_TRUE(MakeDir(dir.File("a/b")));
    WriteBytes(dir.File("a/b/KEPT.DAT"), "kept");
    ASSERT_TRUE(SetMode(dir.File("a/b/KEPT.DAT"), 0444));
    // Windows itself holds no such name; where the host refuses it, there
    // is nothing of it to remove.
    if (MakeDir(dir.File("C:"))) {
      ASSERT_TRUE(MakeDir(dir.File("C:/LORD")));
      WriteBytes(dir.File("C:/LORD/PLAYER.DAT"), "player");
      ASSERT_TRUE(SetMode(dir.File("C:/LORD/PLAYER.DAT"), 0444));
    }
  }
  EXPECT_FALSE(PathExists(path));
}

}  // namespace
