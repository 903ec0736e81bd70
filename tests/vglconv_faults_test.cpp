// vglconv as built when it cannot have its way: another program holds the
// directory, a converter stopped before left its temporary, and every
// change of the conversion fails, comes up short or is the last thing it
// does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fault_support.h"
#include "tests/test_support.h"
#include "upgrade/vglconv_run.h"

namespace {

std::string Vglconv() { return BinDir() + "/vglconv"; }

const std::string kOld =
    DosLines({"C:\\LORD", "358", "Sysop Sam", "The BBS", "Y"});
const std::string kNew = DosLines(
    {"C:\\LORD", "358", "The BBS", "Sysop Sam", "Y", "", "15,000,000"});

TEST(VglconvLock, AHeldLockEndsTheConverterWithNothingChanged) {
  for (bool nightly : {false, true}) {
    SCOPED_TRACE(nightly ? "the nightly run" : "another program");
    ScopedTempDir dir;
    const Files files = {{"CONFIG.DAT", kOld}, {".CONFIG.DAT.tmp", "stale"}};
    ResetFiles(dir.path(), files);
    HeldProgramLock held(dir.path(), nightly);
    ASSERT_TRUE(held.taken());
    ProgramResult r = RunProgram(Vglconv(), {}, dir.path(), "");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "vglconv: " + LockRefusal(nightly));
    held.Release();
    EXPECT_EQ(ReadFiles(dir.path()), files);
  }
}

// The temporary goes even when the conversion itself then stops, before it
// writes anything.
TEST(VglconvStart, ClearsTheTemporaryAStoppedConverterLeft) {
  ScopedTempDir dir;
  const std::string no_number =
      DosLines({"C:\\LORD", "none", "Sysop Sam", "The BBS", "Y"});
  ResetFiles(dir.path(),
             {{"CONFIG.DAT", no_number}, {".CONFIG.DAT.tmp", kNew}});
  ProgramResult r = RunProgram(Vglconv(), {}, dir.path(), "");
  EXPECT_EQ(r.exit_code, 106);
  // The directory as the host writes its paths.
  const std::string where = dir.path() + (PosixHostSemantics() ? "/" : "\\");
  EXPECT_EQ(r.err, "vglconv: line 2 of " + where +
                       "CONFIG.DAT, the penalties, is no number (read "
                       "\"none\"): put the penalty digits there (like 358) "
                       "and run vglconv again; nothing was changed\n"
                       "Runtime error 106 at ReadOldSettings (Config.dat).\n");
  EXPECT_EQ(ReadFiles(dir.path()), (Files{{"CONFIG.DAT", no_number}}));
}

FaultCase Conversion(const ScopedTempDir& root) {
  FaultCase c;
  c.program = FaultProgram("vglconv");
  c.work = [](const std::vector<std::string>&) { return RunVglconv(); };
  c.sandbox = root.File("box");
  // The next start converts again: it cannot start without a change.
  c.rerun_changes = true;
  // Once the new file is in place, a rerun leaves it alone.
  c.rerun_refuses_done = true;
  c.before = {{"CONFIG.DAT", kOld}};
  c.steps = {{{"CONFIG.DAT", kNew}}};
  c.reported_files = {"Config.dat"};
  return c;
}

TEST(VglconvFaults, ConversionLeavesTheFileWholeWhateverFails) {
  ScopedTempDir root;
  RunEveryFault(Conversion(root), "vglconv");
}

// Killed as a process, where nothing unwinds and the host drops the lock:
// every third point.
TEST(VglconvFaults, ConversionKilledAsAProcessLeavesTheFileWhole) {
  ScopedTempDir root;
  RunKillsAsProcesses(Conversion(root), 3, "vglconv");
}

}  // namespace
