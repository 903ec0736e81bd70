// The programs run as root on an installation that belongs to the BBS user
// (uid 1234 here): what they make is his, a file they replace keeps its
// owner, group and mode, and a link he made leads only where he himself may
// write. Run only as root.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/nightly_support.h"

namespace {

constexpr uid_t kBbsUser = 1234;
constexpr gid_t kBbsGroup = 1234;

std::string Program(const std::string& name) { return BinDir() + "/" + name; }

struct Owner {
  uid_t uid;
  gid_t gid;
  mode_t mode;
};

Owner OwnerOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

void GiveToBbs(const std::string& path, mode_t mode) {
  ASSERT_EQ(chown(path.c_str(), kBbsUser, kBbsGroup), 0) << path;
  ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

// The installation of NightlyDirs handed to the BBS user: both directories
// and every file in them; their parent may be passed through by anyone.
class RootRights : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root";
    ASSERT_EQ(chmod(d_.root.path().c_str(), 0755), 0);
    d_.WriteConfig({});
    d_.WritePlayers({MakePlayer("Gus", "Gus Real", 12, 20000000, 50)});
    d_.WriteEntries({MakeEntry("Gus", "Gus Real", 1, 49)});
    for (const std::string& dir : {d_.system, d_.lord}) {
      GiveToBbs(dir, 0755);
      for (const std::string& name : Listing(dir)) {
        GiveToBbs(dir + "/" + name, 0640);
      }
    }
  }
  void ExpectBbsOwns(const std::string& path, mode_t mode) {
    Owner o = OwnerOf(path);
    EXPECT_EQ(o.uid, kBbsUser) << path;
    EXPECT_EQ(o.gid, kBbsGroup) << path;
    EXPECT_EQ(o.mode, mode) << path;
  }
  NightlyDirs d_;
};

TEST_F(RootRights, TheNightsFilesBelongToTheBbsUser) {
  ProgramResult r = RunVigilorn(d_.system);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const mode_t made = 0666 & ~[] {
    mode_t mask = umask(0);
    umask(mask);
    return mask;
  }();
  for (const std::string& file : {d_.Lord("Mail0.DAT"), d_.Lord("LOGNOW.TXT"),
                                  d_.System("VIGILORN.LOG")}) {
    ExpectBbsOwns(file, made);
  }
  // Changed in place, so as they were.
  ExpectBbsOwns(d_.System("VIGILORN.DAT"), 0640);
  ExpectBbsOwns(d_.Lord("PLAYER.DAT"), 0640);
  for (const std::string& name : Listing(d_.system)) {
    EXPECT_EQ(OwnerOf(d_.System(name)).uid, kBbsUser) << name;
  }
}

// A link named Mail0.DAT or LOGNOW.TXT that leads into a directory of root's
// is not followed there: the file is neither made nor changed, the failure
// is told, and the rest of the night is done.
TEST_F(RootRights, ALinkLeadsOnlyWhereTheUserMayWrite) {
  ScopedTempDir roots;  // root's, 0700 would hide it: 0755, writable by root
  ASSERT_EQ(chmod(roots.path().c_str(), 0755), 0);
  WriteBytes(roots.File("kept"), "root's own\n");
  for (const char* link : {"Mail0.DAT", "LOGNOW.TXT"}) {
    SCOPED_TRACE(link);
    for (const char* target : {"kept", "made"}) {
      SCOPED_TRACE(target);
      unlink(d_.Lord("Mail0.DAT").c_str());
      unlink(d_.Lord("LOGNOW.TXT").c_str());
      d_.WriteEntries({MakeEntry("Gus", "Gus Real", 1, 49)});
      GiveToBbs(d_.System("VIGILORN.DAT"), 0640);
      ASSERT_EQ(symlink(roots.File(target).c_str(), d_.Lord(link).c_str()), 0);
      lchown(d_.Lord(link).c_str(), kBbsUser, kBbsGroup);
      ProgramResult r = RunVigilorn(d_.system);
      EXPECT_NE(r.err.find("Permission denied"), std::string::npos) << r.err;
      EXPECT_EQ(ReadBytes(roots.File("kept")), "root's own\n");
      EXPECT_FALSE(PathExists(roots.File("made")));
      // The penalty itself was applied and logged.
      EXPECT_NE(ReadBytes(d_.System("VIGILORN.LOG")).find("was penalized"),
                std::string::npos);
    }
  }
}

// In a directory of root's that another user may write there is no one
// user to act as: no link is followed there at all.
TEST_F(RootRights, NoLinkIsFollowedInRootsDirectoryThatOthersMayWrite) {
  ScopedTempDir roots;
  ASSERT_EQ(chmod(roots.path().c_str(), 0755), 0);
  WriteBytes(roots.File("kept"), "root's own\n");
  ASSERT_EQ(chown(d_.lord.c_str(), 0, kBbsGroup), 0);
  ASSERT_EQ(chmod(d_.lord.c_str(), 0775), 0);
  ASSERT_EQ(symlink(roots.File("kept").c_str(), d_.Lord("Mail0.DAT").c_str()),
            0);
  lchown(d_.Lord("Mail0.DAT").c_str(), kBbsUser, kBbsGroup);
  ProgramResult r = RunVigilorn(d_.system);
  EXPECT_NE(r.err.find("Could not open " + d_.Lord("Mail0.DAT")),
            std::string::npos)
      << r.err;
  EXPECT_EQ(ReadBytes(roots.File("kept")), "root's own\n");
  // The news, a plain file there, is written as before.
  EXPECT_NE(ReadBytes(d_.Lord("LOGNOW.TXT")).find("Gus"), std::string::npos);
}

// vglsetup as root: CONFIG.DAT replaced through its temporary stays the BBS
// user's with its mode, MAINT.BAT gets the block and keeps owner and mode,
// and a MAINT.BAT that is a link is edited where it points. LORD is a DOS
// emulator's C:\LORD (the folder "C:/LORD" of the Vigilorn directory), a
// directory MAINT.BAT can change back to.
TEST_F(RootRights, SetupKeepsOwnerGroupAndModeAndEditsALinkWhereItPoints) {
  const std::string lord = d_.System("C:/LORD");
  MakeDir(d_.System("C:"));
  GiveToBbs(d_.System("C:"), 0755);
  MakeDir(lord);
  GiveToBbs(lord, 0755);
  const std::string config = ConfigText({.lord_path = "C:\\LORD"});
  for (bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "MAINT.BAT a link" : "MAINT.BAT a file");
    const std::string batch =
        linked ? d_.root.File("elsewhere/MAINT.BAT") : lord + "/MAINT.BAT";
    WriteBytes(lord + "/MAINT.BAT", DosLines({"@echo off"}));
    GiveToBbs(lord + "/MAINT.BAT", 0640);
    if (linked) {
      MakeDir(d_.root.File("elsewhere"));
      GiveToBbs(d_.root.File("elsewhere"), 0755);
      WriteBytes(batch, DosLines({"@echo off"}));
      GiveToBbs(batch, 0604);
      unlink((lord + "/MAINT.BAT").c_str());
      ASSERT_EQ(symlink(batch.c_str(), (lord + "/MAINT.BAT").c_str()), 0);
      lchown((lord + "/MAINT.BAT").c_str(), kBbsUser, kBbsGroup);
    }
    WriteBytes(d_.System("CONFIG.DAT"), config);
    GiveToBbs(d_.System("CONFIG.DAT"), 0620);
    ProgramResult r =
        RunProgram(Program("vglsetup"), {}, d_.system, "Pyd:\\vgl\rS");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ExpectBbsOwns(d_.System("CONFIG.DAT"), 0620);
    EXPECT_EQ(ReadBytes(d_.System("CONFIG.DAT")),
              DosLines({"C:\\LORD", "3", "The Realm BBS", "Sysop Sam", "Y", "0",
                        "15,000,000", "N", "Y", "D:\\VGL"}));
    EXPECT_EQ(ReadBytes(batch),
              DosLines({"@echo off", "D:", "CD D:\\VGL", "VIGILORN.EXE",
                        "C:", "CD C:\\LORD"}));
    ExpectBbsOwns(batch, linked ? 0604 : 0640);
    struct stat st {};
    ASSERT_EQ(lstat((lord + "/MAINT.BAT").c_str(), &st), 0);
    EXPECT_EQ(S_ISLNK(st.st_mode), linked);
    EXPECT_EQ(Listing(d_.system),
              (std::vector<std::string>{"C:", "CONFIG.DAT", "VIGILORN.DAT"}));

    // Switched off again: the block goes through T$E$M$P$, the same way.
    r = RunProgram(Program("vglsetup"), {}, d_.system, "PnS");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(ReadBytes(batch), DosLines({"@echo off"}));
    ExpectBbsOwns(batch, linked ? 0604 : 0640);
    ASSERT_EQ(lstat((lord + "/MAINT.BAT").c_str(), &st), 0);
    EXPECT_EQ(S_ISLNK(st.st_mode), linked);
    EXPECT_FALSE(PathExists(lord + "/T$E$M$P$"));
  }
}

}  // namespace
