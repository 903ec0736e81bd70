// vglinst stopped at every change it makes (a failed write, a short one, the
// program killed) and run again: the upgrade ends as an undisturbed one
// does, byte for byte, with no temporary left. Also a run held off by the
// directory lock, and files that are there but may not be read or written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>

#include "tests/fault_support.h"
#include "tests/record_bytes.h"
#include "tests/test_support.h"
#include "upgrade/vglinst_run.h"

namespace fs = std::filesystem;

namespace {

std::string Vglinst() { return BinDir() + "/vglinst"; }

const std::string kAnswer = "c:\\doors\\vgl\\\r";

// An installation after vglconv, in root/vgl: an old list of three entries,
// one of them for a player who has left LORD, and LORD in "C:\LORD" (a
// directory "C:" stands in for the drive) with a MAINT.BAT.
class Sandbox {
 public:
  Sandbox() : vgl_(root_.File("vgl")) {
    fs::create_directories(vgl_ + "/C:/LORD");
    WriteBytes(File("VIGILORN.DAT"),
               OldEntryBytes("Alice", Countdown{4, 99, 1, 0}) +
                   OldEntryBytes("Gone", Countdown{}) +
                   OldEntryBytes("Bob", Countdown{2, -5, 0, 1}));
    WriteBytes(File("CONFIG.DAT"),
               DosLines({"C:\\LORD", "358", "The BBS", "Sysop Sam", "Y", "",
                         "15,000,000"}));
    WriteBytes(File("C:/LORD/PLAYER.DAT"),
               PlayerNameBytes("Bob", "Robert Roe") +
                   PlayerNameBytes("Alice", "Alice Smith"));
    WriteBytes(File("C:/LORD/MAINT.BAT"), DosLines({"@ECHO OFF"}));
  }
  const std::string& vgl() const { return vgl_; }
  std::string File(const std::string& name) const { return vgl_ + "/" + name; }
  std::string Outside(const std::string& name) const {
    return root_.File(name);
  }
  const ScopedTempDir& root() const { return root_; }

 private:
  ScopedTempDir root_;
  std::string vgl_;
};

// Every file under dir (LORD's included) with its bytes, and every
// directory, by its path below dir: a temporary left anywhere shows.
std::map<std::string, std::string> Tree(const std::string& dir) {
  std::map<std::string, std::string> tree;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(e.path(), dir).string();
    tree[name] = e.is_directory() ? "<dir>" : ReadBytes(e.path().string());
  }
  return tree;
}

std::set<std::string> Names(const std::map<std::string, std::string>& tree) {
  std::set<std::string> names;
  for (const auto& [name, bytes] : tree) names.insert(name);
  return names;
}

// vglinst on s with keys and env, in this process (RunInProcess) or as a
// process of its fault build.
ProgramResult StartVglinst(const Sandbox& s, bool in_process, const Env& env) {
  if (!in_process) {
    return RunProgram(FaultProgram("vglinst"), {}, s.vgl(), kAnswer, env);
  }
  return RunInProcess("vglinst", RunVglinst, s.vgl(), {s.vgl()}, env, kAnswer);
}

// The undisturbed run, then a stop at every point of kinds, each run and
// the one after it in this process or as processes: the run after a stop
// ends as the undisturbed one did. Gives the files the failures named.
std::set<std::string> SweepStops(const std::vector<FaultKind>& kinds,
                                 bool in_process) {
  // The undisturbed run.
  Sandbox clean;
  ProgramResult r = StartVglinst(clean, in_process, {});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const auto finished = Tree(clean.vgl());
  EXPECT_EQ(finished.at("CONFIG.DAT"),
            DosLines({"C:\\LORD", "358", "The BBS", "Sysop Sam", "Y", "",
                      "15,000,000", "N", "Y", "C:\\DOORS\\VGL"}));
  EXPECT_EQ(finished.at("VIGILORN.DAT"),
            NewEntryBytes("Alice", Countdown{4, 99, 1, 0}, "Alice Smith") +
                NewEntryBytes("Bob", Countdown{2, -5, 0, 1}, "Robert Roe"));
  EXPECT_EQ(finished.at("C:/LORD/MAINT.BAT"),
            DosLines({"@ECHO OFF", "C:", "CD C:\\DOORS\\VGL", "VIGILORN.EXE",
                      "C:", "CD C:\\LORD"}));
  EXPECT_EQ(finished.size(), 6u);  // the three files, PLAYER.DAT, two dirs

  // Run again, it says the upgrade is done and changes nothing.
  r = StartVglinst(clean, in_process, {});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out,
            "Vigilorn 3.0 Is Already Installed Here; Nothing Was Changed.\n");
  EXPECT_EQ(Tree(clean.vgl()), finished);

  // A failure names the routine and the file; the host's reason follows.
  const std::regex report(
      "Runtime error (\\d+) at \\w+ \\((CONFIG\\.DAT|C:\\\\LORD\\\\MAINT\\.BAT|"
      "T\\$E\\$M\\$P\\.TMP|VIGILORN\\.DAT)\\)\\.\nNo space left on device\n");
  std::set<std::string> files_named;
  std::unique_ptr<Sandbox> s;
  auto fresh = [&](const Env& env) {
    s = std::make_unique<Sandbox>();
    return StartVglinst(*s, in_process, env);
  };
  SweepFaults(fresh, kinds, [&](const FaultShot& shot, const ProgramResult& r) {
    if (shot.Is("kill")) {
      EXPECT_EQ(r.exit_code, kKilledAtFault);
    } else if (shot.Is("eio")) {
      // A read or an open that fails: a run that ends without an error
      // did the job.
      if (r.exit_code == 0) {
        EXPECT_EQ(Tree(s->vgl()), finished);
      }
    } else {
      std::smatch m;
      ASSERT_TRUE(std::regex_match(r.err, m, report)) << r.err;
      EXPECT_EQ(r.exit_code, std::stoi(m[1])) << r.err;
      EXPECT_NE(r.exit_code, 0);
      files_named.insert(m[2]);
      // A failed run takes its temporaries with it.
      EXPECT_EQ(Names(Tree(s->vgl())), Names(finished));
    }
    ProgramResult rerun = StartVglinst(*s, in_process, {});
    EXPECT_EQ(rerun.exit_code, 0) << rerun.err;
    EXPECT_EQ(Tree(s->vgl()), finished);
  });
  return files_named;
}

TEST(VglinstStops, RunAgainAfterAStopAnywhereEndsAsAnUndisturbedRun) {
  std::vector<FaultKind> kinds = {{"enospc"}, {"short"}, {"kill"}};
  for (const FaultKind& kind : ReadOpenFaults()) kinds.push_back(kind);
  // Every file the upgrade changes was stopped on.
  EXPECT_EQ(SweepStops(kinds, true),
            (std::set<std::string>{"CONFIG.DAT", "C:\\LORD\\MAINT.BAT",
                                   "T$E$M$P.TMP", "VIGILORN.DAT"}));
}

// Killed as a process, where nothing unwinds and the host drops the lock:
// every third point.
TEST(VglinstStops, RunAgainAfterAKillAsAProcessEndsAsAnUndisturbedRun) {
  SweepStops({{"kill", "", 1, 3}}, false);
}

// Input that ends at the question (the terminal closed) ends the run before
// any change; the next run asks again and finishes.
TEST(VglinstStops, AnEndAtTheQuestionChangesNothing) {
  Sandbox s;
  const auto before = Tree(s.vgl());
  ProgramResult r = RunProgram(Vglinst(), {}, s.vgl(), "");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "vglinst: Input ended: no more keys can be read.\n");
  EXPECT_EQ(Tree(s.vgl()), before);

  Sandbox clean;
  ASSERT_EQ(RunProgram(Vglinst(), {}, clean.vgl(), kAnswer).exit_code, 0);
  r = RunProgram(Vglinst(), {}, s.vgl(), kAnswer);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(Tree(s.vgl()), Tree(clean.vgl()));
}

// While another program holds the Vigilorn directory, vglinst says who and
// ends with exit code 1, having touched nothing.
TEST(VglinstStops, AHeldDirectoryIsToldAndNothingChanges) {
  struct Case {
    const char* what;
    bool nightly;
  } cases[] = {{"another program", false}, {"the nightly run", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox s;
    const auto before = Tree(s.vgl());
    const int dir = open(s.vgl().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(flock(dir, LOCK_EX), 0);
    const int config = open(s.File("CONFIG.DAT").c_str(), O_RDONLY);
    if (c.nightly) {
      ASSERT_EQ(flock(config, LOCK_SH), 0);
    }
    ProgramResult r = RunProgram(Vglinst(), {}, s.vgl(), kAnswer);
    close(config);
    close(dir);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, LockRefusalScreen(c.nightly));
    EXPECT_EQ(r.err, "vglinst: " + LockRefusal(c.nightly));
    EXPECT_EQ(Tree(s.vgl()), before);
  }
}

// Root may read and write anything, so as root the sandbox goes to the user
// nobody, who runs a copy of vglinst kept beside it (the build may lie where
// nobody cannot reach).
ProgramResult RunUnprivileged(const Sandbox& s) {
  if (geteuid() != 0) return RunProgram(Vglinst(), {}, s.vgl(), kAnswer);
  const std::string program = s.Outside("vglinst-program");
  fs::copy_file(Vglinst(), program, fs::copy_options::overwrite_existing);
  chmod(s.root().path().c_str(), 0755);
  chmod(program.c_str(), 0755);
  chown(s.vgl().c_str(), 65534, 65534);
  for (const auto& e : fs::recursive_directory_iterator(s.vgl())) {
    chown(e.path().c_str(), 65534, 65534);
  }
  return RunProgram(
      "/usr/bin/setpriv",
      {"--reuid=65534", "--regid=65534", "--clear-groups", program}, s.vgl(),
      kAnswer);
}

// A file that is there but may not be read is reported as such, with the
// host's reason, before anything changes; taken for missing, CONFIG.DAT
// would send the sysop to the wrong directory and MAINT.BAT would lose its
// block without a word.
TEST(VglinstStops, AnUnreadableFileIsToldAsUnreadable) {
  struct Case {
    const char* file;
    std::string err;
  } cases[] = {
      {"CONFIG.DAT",
       "Runtime error 5 at RunInstaller (CONFIG.DAT).\nPermission denied\n"},
      {"VIGILORN.DAT",
       "Runtime error 5 at RunInstaller (VIGILORN.DAT).\nPermission denied\n"},
      {"C:/LORD/MAINT.BAT",
       "Runtime error 5 at ExtendConfig (C:\\LORD\\MAINT.BAT).\n"
       "Permission denied\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Sandbox s;
    chmod(s.File(c.file).c_str(), 0200);
    const auto before = Tree(s.vgl());
    ProgramResult r = RunUnprivileged(s);
    EXPECT_EQ(r.exit_code, 5);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(Tree(s.vgl()), before);
  }
}

// A MAINT.BAT the sysop may not write stops the run after CONFIG.DAT got its
// lines; once it may be written, the next run asks nothing and finishes.
TEST(VglinstStops, AWriteProtectedMaintBatIsFinishedByTheNextRun) {
  Sandbox clean;
  ASSERT_EQ(RunProgram(Vglinst(), {}, clean.vgl(), kAnswer).exit_code, 0);
  Sandbox s;
  chmod(s.File("C:/LORD/MAINT.BAT").c_str(), 0444);
  ProgramResult r = RunUnprivileged(s);
  EXPECT_EQ(r.exit_code, 5);
  EXPECT_EQ(r.err,
            "Runtime error 5 at AddMaintBlock (C:\\LORD\\MAINT.BAT).\n"
            "Permission denied\n");
  EXPECT_EQ(ReadBytes(s.File("CONFIG.DAT")),
            ReadBytes(clean.File("CONFIG.DAT")));
  EXPECT_EQ(ReadBytes(s.File("C:/LORD/MAINT.BAT")), DosLines({"@ECHO OFF"}));

  chmod(s.File("C:/LORD/MAINT.BAT").c_str(), 0644);
  r = RunUnprivileged(s);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "Now Updating VIGILORN.DAT....Vigilorn 3.0 Is Now Installed.\n"
            "Run VGLSETUP.EXE To See The New Options!\n\n");
  for (const char* file : {"CONFIG.DAT", "VIGILORN.DAT", "C:/LORD/MAINT.BAT"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(ReadBytes(s.File(file)), ReadBytes(clean.File(file)));
  }
}

}  // namespace
