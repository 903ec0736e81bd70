// Tests of the DOS error numbers and the run-time error report.
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

#include "platform/problems.h"
#include "tests/seams.h"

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
  EXPECT_EXIT(ExitOnStop([] {
                SetLastHostError(0);
                RunError(2, "ReadConfig (CONFIG.DAT)");
              }),
              testing::ExitedWithCode(2),
              "^Runtime error 2 at ReadConfig \\(CONFIG\\.DAT\\)\\.\n$");
  EXPECT_EXIT(ExitOnStop([] {
                SetLastHostError(ENOSPC);
                CheckIo(101, kWarnEntrySave, "VIGILORN.DAT");
              }),
              testing::ExitedWithCode(101),
              "^Runtime error 101 at SaveWarning \\(VIGILORN\\.DAT\\)\\.\n"
              "No space left on device\n$");
}

// What a stop carries is taken where it is thrown: a clean-up on the way
// that fails too (and so changes the last host error) does not change the
// reason reported.
TEST(ProgramStop, CarriesTheCodeThePlaceAndTheHostErrorOfTheFailure) {
  SetLastHostError(EACCES);
  ProgramStop stop;
  try {
    CheckIo(5, kConfigSave, "CONFIG.DAT");
    FAIL() << "CheckIo went on after a failure";
  } catch (const ProgramStop& thrown) {
    stop = thrown;
  }
  SetLastHostError(ENOSPC);
  EXPECT_EQ(stop.exit_code, 5);
  EXPECT_EQ(stop.place, "SaveConfig (CONFIG.DAT)");
  EXPECT_EQ(stop.host_error, EACCES);
  EXPECT_EXIT(std::exit(ReportStop(stop)), testing::ExitedWithCode(5),
              "^Runtime error 5 at SaveConfig \\(CONFIG\\.DAT\\)\\.\n"
              "Permission denied\n$");
  CheckIo(0, kConfigSave, "CONFIG.DAT");  // no failure, no stop
}

// The program's work ends with its own code, or with the stop's after the
// stop's report: a run-time error's, the end of input's, or none for a stop
// whose reason the program told itself.
TEST(RunToEnd, GivesTheWorksCodeOrTheStopsAfterItsReport) {
  EXPECT_EQ(RunToEnd([] { return 0; }), 0);
  EXPECT_EQ(RunToEnd([] { return 1; }), 1);
  EXPECT_EXIT(std::exit(RunToEnd([]() -> int {
                SetLastHostError(0);
                RunError(106, ErrorPlace(kOldSettingsRead, "Config.dat"));
              })),
              testing::ExitedWithCode(106),
              "^Runtime error 106 at ReadOldSettings \\(Config\\.dat\\)\\.\n$");
  // The end of the input is the program's own problem, told with its name;
  // the run-time error report above keeps its form.
  EXPECT_EXIT(std::exit(RunToEnd([]() -> int {
                SetProblemProgramName("vgledit");
                EndOfInput();
              })),
              testing::ExitedWithCode(1),
              "^vgledit: Input ended: no more keys can be read\\.\n$");
  EXPECT_EXIT(std::exit(RunToEnd([]() -> int { StopProgram(1); })),
              testing::ExitedWithCode(1), "^$");
}

TEST(LastHostErrorText, HostWordsOrNothing) {
  SetLastHostError(EACCES);
  EXPECT_EQ(LastHostErrorText(), "Permission denied");
  SetLastHostError(0);
  EXPECT_EQ(LastHostErrorText(), "");
}
