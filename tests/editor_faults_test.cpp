// vgledit as built when it cannot have its way: another program holds the
// directory, a file it needs cannot be read, and every change of its main
// path fails, comes up short or is the last thing it does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/vgledit_run.h"
#include "tests/editor_support.h"
#include "tests/fault_support.h"
#include "tests/test_support.h"

namespace {

std::string Editor() { return BinDir() + "/vgledit"; }

const std::string kConfig = "C:\\LORD\r\n";

TEST(EditorLock, AHeldLockEndsTheEditorWithNothingChanged) {
  for (bool nightly : {false, true}) {
    SCOPED_TRACE(nightly ? "the nightly run" : "another program");
    ScopedTempDir dir;
    // A stale temporary shows that not even the start's clearing ran.
    const Files files = {{"CONFIG.DAT", kConfig},
                         {"VIGILORN.DAT", ListBytes({Shown("One")})},
                         {".VIGILORN.DAT.tmp", "stale"}};
    ResetFiles(dir.path(), files);
    HeldProgramLock held(dir.path(), nightly);
    ASSERT_TRUE(held.taken());
    ProgramResult r = RunProgram(Editor(), {}, dir.path(), "D\x1b");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "vgledit: " + LockRefusal(nightly));
    EXPECT_EQ(r.out, LockRefusalScreen(nightly));
    held.Release();
    EXPECT_EQ(ReadFiles(dir.path()), files);
  }
}

TEST(EditorUnreadable, AFileThatCannotBeReadIsToldAsSuch) {
  SKIP_UNLESS_POSIX_HOST("file modes and the user nobody are POSIX's");
  for (const std::string name : {"VIGILORN.DAT", "CONFIG.DAT"}) {
    SCOPED_TRACE(name);
    ScopedTempDir dir;
    const Files files = {{"CONFIG.DAT", kConfig},
                         {"VIGILORN.DAT", ListBytes({Shown("One")})}};
    ResetFiles(dir.path(), files);
    SetMode(dir.File(name), 0200);  // write only
    ProgramResult r =
        RunProgramAsNobody(Editor(), dir.path(), dir.path(), "D\x1b");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, name + " Exists But Cannot Be Read: Permission denied.\n");
    EXPECT_EQ(r.err, "vgledit: " + dir.File(name) +
                         " exists but cannot be read: Permission denied (DOS "
                         "error 5); nothing was changed\n");
    EXPECT_EQ(ReadFiles(dir.path()), files);
  }
}

// The editor run in the test's process gives what the program gives as a
// process: the same screen and errors, exit code and files, from the same
// keys and options; so the sweeps in process hold it to what it does.
TEST(EditorInProcess, RunsAsTheProgramRuns) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string keys;
  } const cases[] = {
      {"the main path", {}, "D>XY\x1b"},
      {"input that ends", {}, "D>"},
      {"the listing", {"--list"}, ""},
      {"the plain listing", {"--list", "--plain"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir root;
    const Files files = {
        {"CONFIG.DAT", kConfig},
        {"VIGILORN.DAT", ListBytes({Shown("One"), Shown("Two")}) + "frag"}};
    ResetFiles(root.File("process"), files);
    ResetFiles(root.File("here"), files);
    ProgramResult process =
        RunProgram(Editor(), c.options, root.File("process"), c.keys);
    ProgramResult here = RunInProcess(
        "vgledit", [&] { return RunVgledit(c.options); }, root.File("here"),
        {root.File("here")}, {}, c.keys);
    EXPECT_EQ(here.exit_code, process.exit_code);
    EXPECT_EQ(here.out, process.out);
    EXPECT_EQ(here.err, process.err);
    EXPECT_EQ(ReadFiles(root.File("here")), ReadFiles(root.File("process")));
    EXPECT_NE(process.out, "");
  }
}

// Three entries and a fragment that is no entry: the second entry's flag
// is changed, the second one is deleted, ESC.
FaultCase MainPath(const ScopedTempDir& root) {
  TestEntry changed = Shown("One");
  changed.tried_dragon = 1;
  FaultCase c;
  c.program = FaultProgram("vgledit");
  c.work = RunVgledit;
  c.sandbox = root.File("box");
  c.keys = "D>XY\x1b";
  c.rerun_keys = "\x1b";
  c.before = {
      {"CONFIG.DAT", kConfig},
      {"VIGILORN.DAT",
       ListBytes({Shown("One"), Shown("Two"), Shown("Three")}) + "frag"}};
  c.steps = {{{"CONFIG.DAT", kConfig},
              {"VIGILORN.DAT",
               ListBytes({changed, Shown("Two"), Shown("Three")}) + "frag"}},
             {{"CONFIG.DAT", kConfig},
              {"VIGILORN.DAT", ListBytes({changed, Shown("Three")}) + "frag"}}};
  c.reported_files = {"VIGILORN.DAT"};
  return c;
}

TEST(EditorFaults, MainPathLeavesEveryFileWholeWhateverFails) {
  ScopedTempDir root;
  RunEveryFault(MainPath(root), "vgledit");
}

// Killed as a process, where nothing unwinds and the host drops the lock:
// every third point.
TEST(EditorFaults, MainPathKilledAsAProcessLeavesEveryFileWhole) {
  ScopedTempDir root;
  RunKillsAsProcesses(MainPath(root), 3, "vgledit");
}

}  // namespace
