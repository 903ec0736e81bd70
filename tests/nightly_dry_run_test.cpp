// vigilorn --dry-run: every file stays byte for byte as it was, and the
// summary names exactly the changes that a real run at the same moment then
// makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "tests/nightly_support.h"

namespace {

// Every file of both directories, by path: its bytes, then its time of
// last change and its mode, so that even a write of the same bytes, a
// truncation written back or a change of rights shows.
std::map<std::string, std::string> Snapshot(const NightlyDirs& d) {
  std::map<std::string, std::string> files;
  for (const std::string& dir : {d.system, d.lord}) {
    // A file made and removed again changes its directory.
    files[dir] =
        "@" +
        std::to_string(
            std::filesystem::last_write_time(dir).time_since_epoch().count());
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      files[e.path().string()] =
          ReadBytes(e.path().string()) + "\n@" +
          std::to_string(e.last_write_time().time_since_epoch().count()) + " " +
          std::to_string(static_cast<int>(e.status().permissions()));
    }
  }
  return files;
}

PlayerRecord AsPlayer(const std::string& bytes) {
  PlayerRecord record;
  std::copy_n(bytes.begin(), record.Bytes.size(), record.Bytes.begin());
  return record;
}

// The files that differ between two snapshots, made ones included.
std::vector<std::string> ChangedPaths(
    const std::map<std::string, std::string>& before,
    const std::map<std::string, std::string>& after) {
  std::vector<std::string> paths;
  for (const auto& [path, bytes] : after) {
    if (std::filesystem::is_directory(path)) continue;
    auto old = before.find(path);
    if (old == before.end() || old->second != bytes) paths.push_back(path);
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// The files the summary names, by the lines that start with one.
std::vector<std::string> SummaryPaths(const std::string& summary) {
  std::vector<std::string> paths;
  std::istringstream lines(summary);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  /", 0) != 0) continue;
    paths.push_back(line.substr(2, line.find(':') - 2));
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

constexpr const char* kSummaryHeading =
    "\nDry run: nothing was written. A real run would change:\n";

constexpr const char* kNobodyProcessed =
    "No Players in LORD to warn or penalize at this time!\n"
    "\n"
    "Either No One Is At 15000000 Experience, Yet, Or No One With That Much\n"
    "Experience Has Played Since The Last Time Warned/Penalized.\n";

ProgramResult RunDry(const NightlyDirs& d) {
  std::vector<std::string> args = FakeTimeArgs(kRunTime);
  args.push_back("--dry-run");
  return RunProgram(kFakeTime, args, d.system, "", FakeTimeEnv());
}

std::string Plain(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

}  // namespace

// A warning, a penalty of 358, a grace period, two new entries (one of a
// player below level 7, kept as made), and a player who has not played.
TEST(NightlyDryRun, WritesNothingAndShowsEachChangedFieldByFileAndPlayer) {
  NightlyDirs d;
  d.WriteConfig({.penalties = "358", .grace = "Y"});
  std::string cy = PlayerBytes({"Cy", "Cy Real", 12, 20000000, 50});
  PutInt16At(cy, 80, 7);                // WeaponNumber
  PutInt16At(cy, 119, 2500);            // Strength
  PutTextAt(cy, 131, "Able's Armour");  // ArmourName
  PutInt16At(cy, 152, 9);               // ArmourNumber
  d.WritePlayers({MakePlayer("Ann", "Ann Real", 12, 20000000, 50),
                  MakePlayer("Bob", "Bob Real", 12, 20000000, 50), AsPlayer(cy),
                  MakePlayer("Di", "Di Real", 12, 20000000, 50, 5),
                  MakePlayer("Ed", "Ed Real", 5, 20000000, 50),
                  MakePlayer("Flo", "Flo Real", 12, 20000000, 49)});
  d.WriteEntries({MakeEntry("Bob", "Bob Real", 3, 49),
                  MakeEntry("Cy", "Cy Real", 1, 49),
                  MakeEntry("Di", "Di Real", 1, 49, 1, 0),
                  MakeEntry("Flo", "Flo Real", 4, 49)});
  WriteBytes(d.Lord("MAIL1.DAT"), "an earlier message\r\n");
  const auto before = Snapshot(d);

  ProgramResult dry = RunDry(d);
  EXPECT_EQ(dry.exit_code, 0) << dry.err;
  EXPECT_EQ(Snapshot(d), before);

  ProgramResult real = RunVigilorn(d.system);
  ASSERT_EQ(real.exit_code, 0) << real.err;
  // The same night on the screen, the title once, then the summary.
  std::string night = Plain(real.out);
  EXPECT_EQ(night.rfind(kTitle, 0), 0u) << night;
  EXPECT_EQ(night.find(kTitle, 1), std::string::npos) << night;
  const std::string summary =
      std::string(kSummaryHeading) + "  " + d.Lord("PLAYER.DAT") +
      ":\n"
      "    player 2, Cy:\n"
      "      WeaponNumber: 7 -> 12\n"
      "      Strength: 2500 -> 1000\n"
      "      ArmourName: \"Able's Armour\" -> \"Magic Protection\"\n"
      "      ArmourNumber: 9 -> 12\n"
      "  " +
      d.System("VIGILORN.DAT") +
      ":\n"
      "    entry 0, player 1, Bob:\n"
      "      DaysLeft: 3 -> 2\n"
      "      LastDayStamp: 49 -> 50\n"
      "    entry 1, player 2, Cy:\n"
      "      DaysLeft: 1 -> 8\n"
      "      LastDayStamp: 49 -> 50\n"
      "    entry 2, player 3, Di:\n"
      "      DaysLeft: 1 -> 8\n"
      "      LastDayStamp: 49 -> 50\n"
      "      GraceGiven: 0 -> 1\n"
      "    entry 4, player 0, Ann, added:\n"
      "      Name: \"Ann\"\n"
      "      DaysLeft: 7\n"
      "      LastDayStamp: 50\n"
      "      TriedDragon: 0\n"
      "      GraceGiven: 0\n"
      "      RealName: \"Ann Real\"\n"
      "    entry 5, player 4, Ed, added:\n"
      "      Name: \"Ed\"\n"
      "      DaysLeft: 8\n"
      "      LastDayStamp: 50\n"
      "      TriedDragon: 0\n"
      "      GraceGiven: 0\n"
      "      RealName: \"Ed Real\"\n"
      "  " +
      d.Lord("Mail0.DAT") + ": made, 1 message added, for player 0, Ann\n" +
      "  " + d.Lord("MAIL1.DAT") + ": 1 message added, for player 1, Bob\n" +
      "  " + d.Lord("Mail2.DAT") +
      ": made, 1 message added, for player 2, Cy\n" + "  " +
      d.Lord("Mail3.DAT") + ": made, 1 message added, for player 3, Di\n" +
      "  " + d.Lord("LOGNOW.TXT") + ": made, 2 stories added\n" + "  " +
      d.System("VIGILORN.LOG") + ": made, 4 entries added\n";
  EXPECT_EQ(Plain(dry.out), night + summary);
  // And those are the files the real run changed.
  EXPECT_EQ(SummaryPaths(summary), ChangedPaths(before, Snapshot(d)));
}

// Off a terminal the screen is not cleared, so the title the run showed
// first is not shown again for the report of a quiet night.
TEST(NightlyDryRun, AQuietNightShowsTheTitleOnce) {
  NightlyDirs d;
  d.WriteConfig({});
  d.WritePlayers({MakePlayer("Gus", "Gus Real", 12, 100, 50)});
  const auto before = Snapshot(d);
  ProgramResult dry = RunDry(d);
  EXPECT_EQ(dry.exit_code, 0) << dry.err;
  EXPECT_EQ(Snapshot(d), before);
  EXPECT_EQ(Plain(dry.out),
            std::string(kTitle) + kNobodyProcessed + kSummaryHeading + "  " +
                d.System("VIGILORN.LOG") + ": made, 1 entry added\n");
}

// A night that cannot run would change nothing: its reason is all it shows,
// with the exit code of a real run.
TEST(NightlyDryRun, ANightThatCannotRunShowsNoSummary) {
  for (bool config : {false, true}) {
    SCOPED_TRACE(config ? "no PLAYER.DAT" : "no CONFIG.DAT");
    NightlyDirs d;
    if (config) d.WriteConfig({});
    const auto before = Snapshot(d);
    ProgramResult dry = RunDry(d);
    EXPECT_EQ(dry.exit_code, 1);
    EXPECT_EQ(Snapshot(d), before);
    EXPECT_EQ(Plain(dry.out),
              std::string(kTitle) +
                  (config ? "    You need to have had some players in LORD "
                            "before this program will work!\n"
                          : "You need to run VGLSETUP first!\n"));
  }
}

TEST(NightlyDryRun, TakesTheLockAndShowsAStoppedRunsWorkUnwritten) {
  NightlyDirs d;
  d.WriteConfig({.penalties = "3", .grace = "Y"});
  std::string cy = PlayerBytes({"Cy", "Cy Real", 12, 20000000, 50});
  PutInt16At(cy, 119, 2500);  // Strength
  d.WritePlayers({AsPlayer(cy)});
  d.WriteEntries({MakeEntry("Cy", "Cy Real", 1, 49)});
  // A run killed with its first step in the journal, unwritten.
  std::map<std::string, std::string> env = {{"VGL_FAULT", "1:kill"},
                                            {"VGL_FAULT_OPS", "sync"}};
  RunProgram(BinDir() + "/../test-bin/vigilorn", {}, d.system, "", env);
  ASSERT_TRUE(PathExists(d.System("VIGILORN.JNL")));
  ASSERT_TRUE(PathExists(d.System("VIGILORN.LOG")));  // the killed run made it
  const auto before = Snapshot(d);
  ProgramResult dry = RunDry(d);
  EXPECT_EQ(dry.exit_code, 0) << dry.err;
  EXPECT_EQ(Snapshot(d), before);
  // Finished, Cy's step leaves him nothing to do tonight: the summary is
  // the stopped run's work, against the files as they are.
  const std::string summary =
      std::string(kSummaryHeading) + "  " + d.Lord("PLAYER.DAT") +
      ":\n"
      "    player 0, Cy:\n"
      "      Strength: 2500 -> 1000\n"
      "  " +
      d.System("VIGILORN.DAT") +
      ":\n"
      "    entry 0, player 0, Cy:\n"
      "      DaysLeft: 1 -> 8\n"
      "      LastDayStamp: 49 -> 50\n"
      "  " +
      d.Lord("Mail0.DAT") + ": made, 1 message added, for player 0, Cy\n" +
      "  " + d.Lord("LOGNOW.TXT") + ": made, 1 story added\n" + "  " +
      d.System("VIGILORN.LOG") + ": 3 entries added\n";
  EXPECT_EQ(Plain(dry.out),
            "A stopped run left work to finish; finishing it would write:\n"
            "  " +
                d.System("VIGILORN.DAT") +
                ": entry 0 as the step left it\n"
                "  " +
                d.Lord("PLAYER.DAT") + ": the record of player 0\n" + kTitle +
                kNobodyProcessed + summary);
  ProgramResult real = RunVigilorn(d.system);
  ASSERT_EQ(real.exit_code, 0) << real.err;
  EXPECT_EQ(SummaryPaths(summary), ChangedPaths(before, Snapshot(d)));
}

// The stopped run made the list: there is none on disk, yet its entry is
// what tonight's run finds, so the player is not warned a second time.
TEST(NightlyDryRun, AStoppedRunsNewListIsTheOneTheNightFinds) {
  NightlyDirs d;
  d.WriteConfig({.penalties = "3", .grace = "Y"});
  d.WritePlayers({MakePlayer("Ann", "Ann Real", 12, 20000000, 50)});
  std::map<std::string, std::string> env = {{"VGL_FAULT", "1:kill"},
                                            {"VGL_FAULT_OPS", "sync"}};
  RunProgram(BinDir() + "/../test-bin/vigilorn", {}, d.system, "", env);
  ASSERT_TRUE(PathExists(d.System("VIGILORN.JNL")));
  ASSERT_FALSE(PathExists(d.System("VIGILORN.DAT")));
  const auto before = Snapshot(d);
  ProgramResult dry = RunDry(d);
  EXPECT_EQ(dry.exit_code, 0) << dry.err;
  EXPECT_EQ(Snapshot(d), before);
  const std::string summary =
      std::string(kSummaryHeading) + "  " + d.System("VIGILORN.DAT") +
      ": made\n"
      "    entry 0, player 0, Ann, added:\n"
      "      Name: \"Ann\"\n"
      "      DaysLeft: 7\n"
      "      LastDayStamp: 50\n"
      "      TriedDragon: 0\n"
      "      GraceGiven: 0\n"
      "      RealName: \"Ann Real\"\n"
      "  " +
      d.Lord("Mail0.DAT") + ": made, 1 message added, for player 0, Ann\n" +
      "  " + d.System("VIGILORN.LOG") + ": 3 entries added\n";
  EXPECT_EQ(Plain(dry.out),
            "A stopped run left work to finish; finishing it would write:\n"
            "  " +
                d.System("VIGILORN.DAT") + ": entry 0 as the step left it\n" +
                kTitle + kNobodyProcessed + summary);
  ProgramResult real = RunVigilorn(d.system);
  ASSERT_EQ(real.exit_code, 0) << real.err;
  EXPECT_EQ(SummaryPaths(summary), ChangedPaths(before, Snapshot(d)));
}

// A file that a real run could not write is told where the run would meet
// it, and the summary leaves out what it would not take. Nothing is made.
TEST(NightlyDryRun, TellsTheFilesARealRunCouldNotWrite) {
  struct Case {
    const char* name;
    const char* dir;       // made a directory, so no write can reach it
    bool in_lord;          // in LORD's directory, else the Vigilorn directory
    std::string err;       // how standard error ends
    bool mail, news, log;  // in the summary
  };
  const Case cases[] = {
      {"mail", "Mail0.DAT", true,
       "Mail0.DAT: Is a directory (DOS error 5). The mail to player 0 was "
       "not written.\n",
       false, true, true},
      {"news", "LOGNOW.TXT", true,
       "LOGNOW.TXT: Is a directory (DOS error 5). The news of player 0's "
       "penalty was not written.\n",
       true, false, true},
      {"log", "VIGILORN.LOG", false,
       "VIGILORN.LOG: Is a directory (DOS error 5). This run is not logged.\n",
       true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NightlyDirs d;
    d.WriteConfig({.penalties = "3"});
    WriteBytes(d.Lord("MAINT.BAT"), "@echo off\r\n");
    d.WritePlayers({MakePlayer("Ann", "Ann Real", 12, 20000000, 50)});
    d.WriteEntries({MakeEntry("Ann", "Ann Real", 1, 49)});
    std::filesystem::create_directory(c.in_lord ? d.Lord(c.dir)
                                                : d.System(c.dir));
    const auto before = Snapshot(d);
    ProgramResult dry = RunDry(d);
    EXPECT_EQ(dry.exit_code, 0) << dry.err;
    EXPECT_EQ(Snapshot(d), before);
    EXPECT_TRUE(dry.err.ends_with(c.err)) << dry.err;
    const std::string out = Plain(dry.out);
    EXPECT_NE(out.find(kSummaryHeading), std::string::npos) << out;
    EXPECT_EQ(out.find("  " + d.Lord("Mail0.DAT") + ":") != std::string::npos,
              c.mail)
        << out;
    EXPECT_EQ(out.find("  " + d.Lord("LOGNOW.TXT") + ":") != std::string::npos,
              c.news)
        << out;
    EXPECT_EQ(
        out.find("  " + d.System("VIGILORN.LOG") + ":") != std::string::npos,
        c.log)
        << out;
  }
}
