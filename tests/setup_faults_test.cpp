// vglsetup as built when it cannot have its way: another program holds the
// directory, CONFIG.DAT cannot be read or may not be written, and every
// change of a save fails, comes up short or is the last thing it does.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "setup/vglsetup_run.h"
#include "tests/fault_support.h"
#include "tests/test_support.h"

namespace {

std::string SetupProgram() { return BinDir() + "/vglsetup"; }

// Saved settings for LORD in lord_dir, with the maintenance option on
// (Vigilorn in vgl_dir) or off.
std::string Settings(const std::string& lord_dir, bool maintenance,
                     const std::string& vgl_dir = "C:\\VGL") {
  std::vector<std::string> lines = {lord_dir, "1", "B", "S",
                                    "Y",      "0", "1", "N"};
  if (maintenance) {
    lines.push_back("Y");
    lines.push_back(vgl_dir);
  }
  return DosLines(lines);
}

// A directory as vglsetup keeps it: on POSIX as it is; on Windows a DOS
// path, in capitals.
std::string AsStored(const std::string& dir) {
  if (PosixHostSemantics()) return dir;
  std::string dos = dir;
  for (char& c : dos) c = c == '/' ? '\\' : static_cast<char>(std::toupper(c));
  return dos;
}

// The maintenance block. On POSIX Vigilorn's directory is the emulator's
// C:\VGL and LORD's a host path, which keeps its case and has no drive
// line; on Windows both are the host's own, each with its drive line.
std::string Block(const std::string& lord_dir,
                  const std::string& vgl_dir = "C:\\VGL") {
  if (PosixHostSemantics()) {
    return DosLines({"C:", "CD " + vgl_dir, "VIGILORN.EXE", "CD " + lord_dir});
  }
  return DosLines({vgl_dir.substr(0, 2), "CD " + vgl_dir, "VIGILORN.EXE",
                   lord_dir.substr(0, 2), "CD " + lord_dir});
}

TEST(SetupLock, AHeldLockEndsSetupWithNothingChanged) {
  for (bool nightly : {false, true}) {
    SCOPED_TRACE(nightly ? "the nightly run" : "another program");
    ScopedTempDir dir;
    // Stale temporaries show that not even the start's clearing ran.
    const Files files = {{"vgl/CONFIG.DAT", Settings(dir.File("lord"), false)},
                         {"vgl/.CONFIG.DAT.tmp", "stale"},
                         {"lord/MAINT.BAT", "@ECHO OFF\r\n"},
                         {"lord/T$E$M$P$", "stale"}};
    ResetFiles(dir.path(), files);
    HeldProgramLock held(dir.File("vgl"), nightly);
    ASSERT_TRUE(held.taken());
    ProgramResult r = RunProgram(SetupProgram(), {}, dir.File("vgl"), "S");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "vglsetup: " + LockRefusal(nightly));
    EXPECT_EQ(r.out, LockRefusalScreen(nightly));
    // --show only reads: it shows the settings all the same and clears
    // nothing.
    ProgramResult shown =
        RunProgram(SetupProgram(), {"--show"}, dir.File("vgl"), "");
    EXPECT_EQ(shown.exit_code, 0) << shown.err;
    EXPECT_EQ(shown.out.substr(0, 14), "Path to LORD: ");
    held.Release();
    EXPECT_EQ(ReadFiles(dir.path()), files);
  }
}

// Settings that cannot be read are not a first run: nothing is asked, and
// so nothing can replace them.
TEST(SetupUnreadable, SettingsThatCannotBeReadAreToldAndNothingIsAsked) {
  SKIP_UNLESS_POSIX_HOST("file modes and the user nobody are POSIX's");
  struct Case {
    bool directory;
    const char* reason;
  };
  for (const Case& c :
       {Case{false, "Permission denied"}, Case{true, "Is a directory"}}) {
    SCOPED_TRACE(c.reason);
    ScopedTempDir dir;
    Files files = {{"lord/MAINT.BAT", "@ECHO OFF\r\n"}};
    files[c.directory ? "vgl/CONFIG.DAT/keep" : "vgl/CONFIG.DAT"] =
        Settings(dir.File("lord"), false);
    ResetFiles(dir.path(), files);
    if (!c.directory) SetMode(dir.File("vgl/CONFIG.DAT"), 0200);
    ProgramResult r =
        RunProgramAsNobody(SetupProgram(), dir.path(), dir.File("vgl"), "S");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, std::string("CONFIG.DAT Exists But Cannot Be Read: ") +
                         c.reason + ".\n");
    EXPECT_EQ(r.err, "vglsetup: " + dir.File("vgl/CONFIG.DAT") +
                         " exists but cannot be read: " + c.reason +
                         " (DOS error 5); nothing was changed\n");
    EXPECT_EQ(ReadFiles(dir.path()), files);
  }
}

// A MAINT.BAT that is there but cannot be read is no LORD without one: the
// option is not switched off, nor its block left behind; nothing is saved.
TEST(SetupUnreadable, AMaintBatchThatCannotBeReadIsToldAndNothingIsSaved) {
  SKIP_UNLESS_POSIX_HOST("file modes and the user nobody are POSIX's");
  ScopedTempDir dir;
  const std::string lord = dir.File("lord");
  const Files files = {
      {"vgl/CONFIG.DAT", Settings(lord, true)},
      {"lord/MAINT.BAT", "@ECHO OFF\r\n" + Block(lord) + "REM after\r\n"}};
  ResetFiles(dir.path(), files);
  SetMode(dir.File("lord/MAINT.BAT"), 0200);  // write only
  ProgramResult r =
      RunProgramAsNobody(SetupProgram(), dir.path(), dir.File("vgl"), "PnS");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "MAINT.BAT Exists But Cannot Be Read: Permission denied.\n");
  EXPECT_EQ(r.err, "vglsetup: " + dir.File("lord/MAINT.BAT") +
                       " exists but cannot be read: Permission denied (DOS "
                       "error 5); nothing was changed\n");
  EXPECT_EQ(ReadFiles(dir.path()), files);
}

// Settings that could not be saved are told before the first question,
// with the directory and what to do: a read-only CONFIG.DAT, or a
// directory the user may not write (the first run, and a CONFIG.DAT there
// that could not be replaced, being written beside it).
TEST(SetupReadOnly, SettingsThatCannotBeSavedAreToldBeforeAnyQuestion) {
  SKIP_UNLESS_POSIX_HOST("file modes and the user nobody are POSIX's");
  struct Case {
    const char* name;
    bool config;     // CONFIG.DAT there
    bool read_only;  // CONFIG.DAT read-only, else the directory
  } const cases[] = {
      {"read-only CONFIG.DAT", true, true},
      {"read-only directory, first run", false, false},
      {"read-only directory, CONFIG.DAT there", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir dir;
    Files files = {{"lord/MAINT.BAT", "@ECHO OFF\r\n"}};
    if (c.config) {
      files["vgl/CONFIG.DAT"] = Settings(dir.File("lord"), false);
    }
    ResetFiles(dir.path(), files);
    MakeDir(dir.File("vgl"));
    SetMode(c.read_only ? dir.File("vgl/CONFIG.DAT") : dir.File("vgl"),
            c.read_only ? 0444 : 0555);
    // The answers of a first run, then S: none of them is asked for.
    ProgramResult r = RunProgramAsNobody(SetupProgram(), dir.path(),
                                         dir.File("vgl"), "/lord\rS");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out,
              "CONFIG.DAT Cannot Be Saved In This Directory: Permission "
              "denied.\n" +
                  dir.File("vgl") +
                  "\nStart vglsetup As The User Who Owns It, Or Let That User "
                  "Write It.\n");
    EXPECT_EQ(r.err, "vglsetup: CONFIG.DAT cannot be saved in " +
                         dir.File("vgl") +
                         ": Permission denied (DOS error 5); start vglsetup "
                         "as the user who owns the Vigilorn directory or let "
                         "that user write the directory and CONFIG.DAT; "
                         "nothing was changed\n");
    SetMode(dir.File("vgl"), 0755);
    EXPECT_EQ(ReadFiles(dir.path()), files);
  }
}

// A save that switches the maintenance option on (the block is added) or
// off (the block is taken out): CONFIG.DAT is replaced first, then
// MAINT.BAT.
FaultCase SaveCase(const ScopedTempDir& root, bool on) {
  // A block goes only where DOS can change back to LORD's directory: on
  // POSIX LORD is the emulator's C:\LORD (the folder "C:/LORD" where
  // vglsetup runs); on Windows both directories are the host's own, and
  // the Vigilorn directory must be the one vglsetup runs in, with
  // VIGILORN.EXE.
  const bool posix = PosixHostSemantics();
  const std::string lord = posix ? "C:\\LORD" : AsStored(root.File("box/lord"));
  const std::string bat = posix ? "vgl/C:/LORD/MAINT.BAT" : "lord/MAINT.BAT";
  const std::string vgl = posix ? "C:\\VGL" : AsStored(root.File("box/vgl"));
  const std::string block =
      DosLines({vgl.substr(0, 2), "CD " + vgl, "VIGILORN.EXE",
                lord.substr(0, 2), "CD " + lord});
  const std::string before_bat =
      on ? "@ECHO OFF\r\n" : "@ECHO OFF\r\n" + block + "REM after\r\n";
  const std::string after_bat =
      on ? "@ECHO OFF\r\n" + block : "@ECHO OFF\r\nREM after\r\n";
  FaultCase c;
  c.program = FaultProgram("vglsetup");
  c.work = RunVglsetup;
  c.sandbox = root.File("box");
  c.cwd = "vgl";
  c.keys = on ? "Py" + vgl + "\rS" : "PnS";
  c.rerun_keys = "Qy";
  c.before = {{"vgl/CONFIG.DAT", Settings(lord, !on, vgl)},
              {"vgl/VIGILORN.EXE", ""},
              {bat, before_bat}};
  c.steps = {{{"vgl/CONFIG.DAT", Settings(lord, on, vgl)},
              {"vgl/VIGILORN.EXE", ""},
              {bat, before_bat}},
             {{"vgl/CONFIG.DAT", Settings(lord, on, vgl)},
              {"vgl/VIGILORN.EXE", ""},
              {bat, after_bat}}};
  c.reported_files = {"CONFIG.DAT", "MAINT.BAT", "T$E$M$P$"};
  return c;
}

TEST(SetupFaults, SaveLeavesEveryFileWholeWhateverFails) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "option switched on" : "option switched off");
    ScopedTempDir root;
    RunEveryFault(SaveCase(root, on),
                  on ? "vglsetup, option on" : "vglsetup, option off");
  }
}

// Killed as a process, where nothing unwinds and the host drops the lock:
// every third point of the save that switches the option on.
TEST(SetupFaults, SaveKilledAsAProcessLeavesEveryFileWhole) {
  ScopedTempDir root;
  RunKillsAsProcesses(SaveCase(root, true), 3, "vglsetup, option on");
}

}  // namespace
