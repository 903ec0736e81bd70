// Tests of the file test, on files made in a temporary directory.
#include "lib/file_exists.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

TEST(FileTest, FileExistsOnlyForReadableFiles) {
  SKIP_UNLESS_POSIX_HOST("a file no one may read is a POSIX mode");
  ScopedTempDir dir;
  WriteBytes(dir.File("player.dat"), "x");
  MakeDir(dir.File("SUB"), 0755);
  EXPECT_TRUE(FileExists(dir.path() + "\\player.dat"));
  EXPECT_TRUE(FileExists(dir.path() + "\\PLAYER.DAT"));
  EXPECT_FALSE(FileExists(dir.path() + "\\MISSING.DAT"));
  EXPECT_FALSE(FileExists(dir.path() + "\\SUB"));
  EXPECT_FALSE(FileExists(dir.path() + "\\NODIR\\PLAYER.DAT"));
  EXPECT_FALSE(FileExists(""));
  if (!RunningAsRoot()) {  // root reads whatever the permissions say
    WriteBytes(dir.File("LOCKED.DAT"), "x");
    SetMode(dir.File("LOCKED.DAT"), 0);
    EXPECT_FALSE(FileExists(dir.path() + "\\LOCKED.DAT"));
  }
}

}  // namespace
