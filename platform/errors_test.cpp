// Tests of the DOS error numbers and the run-time error report.
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(DosErrorFromErrno, MapsHostErrorsToDosNumbers) {
  struct Case {
    int err;
    HostOp op;
    int dos;
  } cases[] = {
      {0, HostOp::kOpen, 0},         {ENOENT, HostOp::kOpen, 2},
      {ENOTDIR, HostOp::kOpen, 3},   {EMFILE, HostOp::kOpen, 4},
      {ENFILE, HostOp::kOpen, 4},    {EACCES, HostOp::kOpen, 5},
      {EPERM, HostOp::kOpen, 5},     {EROFS, HostOp::kOpen, 5},
      {EISDIR, HostOp::kOpen, 5},    {EBADF, HostOp::kWrite, 6},
      {ENOSPC, HostOp::kWrite, 101}, {EFBIG, HostOp::kWrite, 101},
      {EIO, HostOp::kRead, 100},     {EIO, HostOp::kWrite, 101},
      {EIO, HostOp::kOpen, 5},       {EINVAL, HostOp::kRead, 100},
      {EINVAL, HostOp::kWrite, 101}, {EINVAL, HostOp::kOpen, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosErrorFromErrno(c.err, c.op), c.dos) << "errno " << c.err;
  }
  EXPECT_EQ(DosErrorFromErrno(ENOENT), 2);  // an open unless told
  EXPECT_EQ(DosErrorFromErrno(EIO), 5);
}

TEST(RunError, ReportsOnStandardErrorAndExitsWithTheNumber) {
  EXPECT_EXIT(
      {
        SetLastHostError(0);
        RunError(2, "ReadConfig (CONFIG.DAT)");
      },
      testing::ExitedWithCode(2),
      "^Runtime error 2 at ReadConfig \\(CONFIG\\.DAT\\)\\.\n$");
  EXPECT_EXIT(
      {
        SetLastHostError(ENOSPC);
        RunError(101, "SaveWarning (VIGILORN.DAT)");
      },
      testing::ExitedWithCode(101),
      "^Runtime error 101 at SaveWarning \\(VIGILORN\\.DAT\\)\\.\n"
      "No space left on device\n$");
}

TEST(LastHostErrorText, HostWordsOrNothing) {
  SetLastHostError(EACCES);
  EXPECT_EQ(LastHostErrorText(), "Permission denied");
  SetLastHostError(0);
  EXPECT_EQ(LastHostErrorText(), "");
}
