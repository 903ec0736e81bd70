// The nightly run stopped at every change it makes: each change in turn
// fails (no space, a short write, a failed read or open), the program is
// killed there or the power cut, and a second run the same night must leave
// PLAYER.DAT and VIGILORN.DAT exactly as one undisturbed run does. Also a
// large run killed at random moments, LORD writing a player's record
// between a stop and the rerun, and two runs at once.
//
// The sweeps run the night in this process, on the in-memory host
// (RunInProcess): a stop at a fault point leaves the files exactly as a
// killed process leaves them, at a fraction of a process's cost, so they try
// every point on every host. What only a real process shows stays one: the
// kill sweep of the built program (its exit code, its files on the host's
// own file system, what the host drops of a killed process), the kill from
// outside at a random moment, and the lock between two processes.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "lib/night_journal.h"
#include "tests/fault_support.h"
#include "tests/nightly_support.h"

namespace {

std::string FaultyVigilorn() { return FaultProgram("vigilorn"); }

// One night with every kind of step: a new player warned, a warning, a
// penalty (strength, weapon, armour), a grace period, a new player held
// back by his level, one who has not played, one below the threshold, an
// inactive entry, and a trailing fragment that the new entry replaces.
void MakeNight(const NightlyDirs& d, int extra_players = 0) {
  d.WriteConfig({.penalties = "358", .grace = "Y"});
  std::vector<PlayerRecord> players = {
      MakePlayer("Ann", "Ann Real", 12, 20000000, 50),
      MakePlayer("Bob", "Bob Real", 12, 20000000, 50),
      MakePlayer("Cy", "Cy Real", 12, 20000000, 50),
      MakePlayer("Di", "Di Real", 12, 20000000, 50, 5),
      MakePlayer("Ed", "Ed Real", 5, 20000000, 50),
      MakePlayer("Flo", "Flo Real", 12, 20000000, 49),
      MakePlayer("Gil", "Gil Real", 12, 100, 50),
      MakePlayer("Hal", "Hal Real", 12, 20000000, 50),
  };
  std::vector<WarnEntry> entries = {
      MakeEntry("Bob", "Bob Real", 3, 49),
      MakeEntry("Cy", "Cy Real", 1, 49),
      MakeEntry("Di", "Di Real", 1, 49, 1, 0),
      MakeEntry("Flo", "Flo Real", 4, 49),
      MakeEntry("X", "Hal Real", 0, 49),
  };
  for (int i = 0; i < extra_players; ++i) {
    std::string name = "P" + std::to_string(i);
    players.push_back(MakePlayer(name, name + " Real", 12, 20000000, 50));
    if (i % 3 != 0) {
      entries.push_back(
          MakeEntry(name, name + " Real", static_cast<int16_t>(1 + i % 8), 49));
    }
  }
  d.WritePlayers(players);
  WriteBytes(d.System("VIGILORN.DAT"),
             RecordBytes(entries) + std::string(100, '\x5a'));
}

struct Outcome {
  std::string players;
  std::string list;
};

Outcome NightFiles(const NightlyDirs& d) {
  return {ReadBytes(d.Lord("PLAYER.DAT")), ReadBytes(d.System("VIGILORN.DAT"))};
}

// The fault build of vigilorn started as a process in d.system.
ProgramResult RunFaulty(const NightlyDirs& d, const Env& env) {
  return RunProgram(FaultyVigilorn(), {}, d.system, "", env, 60);
}

// The night run in this process.
ProgramResult RunNight(const NightlyDirs& d, const Env& env) {
  return RunNightInProcess(d, env);
}

// What is left in the two directories besides the files a night writes.
std::vector<std::string> Leftovers(const NightlyDirs& d) {
  std::vector<std::string> left;
  for (const std::string& dir : {d.system, d.lord}) {
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      std::string name = e.path().filename().string();
      if (name == "CONFIG.DAT" || name == "VIGILORN.DAT" ||
          name == "VIGILORN.LOG" || name == "PLAYER.DAT" ||
          name == "MAINT.BAT" || name == "LOGNOW.TXT" ||
          name.rfind("Mail", 0) == 0) {
        continue;
      }
      left.push_back(name);
    }
  }
  return left;
}

using NightRun = ProgramResult (*)(const NightlyDirs&, const Env&);

// The sweep's runs, each on a night of its own made by MakeNight, by run.
FaultRun FreshNight(std::unique_ptr<NightlyDirs>& d, NightRun run = RunNight) {
  return [&d, run](const Env& env) {
    d = std::make_unique<NightlyDirs>();
    MakeNight(*d);
    return run(*d, env);
  };
}

// Every change stopped by kinds, each stopped night run again (by run)
// and held to what one undisturbed night leaves.
FaultTally SweepStoppedThenRerun(const std::vector<FaultKind>& kinds,
                                 NightRun run) {
  NightlyDirs reference;
  MakeNight(reference);
  EXPECT_EQ(run(reference, {}).exit_code, 0);
  const Outcome expected = NightFiles(reference);
  EXPECT_TRUE(Leftovers(reference).empty());

  std::unique_ptr<NightlyDirs> d;
  return SweepFaults(
      FreshNight(d, run), kinds,
      [&](const FaultShot& shot, const ProgramResult& r) {
        const bool power = shot.kind.action.rfind("power", 0) == 0;
        if (shot.Is("kill") || power) {
          EXPECT_EQ(r.exit_code, kKilledAtFault);
        }
        // After a power cut the machine has started again.
        ProgramResult rerun =
            run(*d, power ? Env{{"VGL_BOOT_ID", "boot-2"}} : Env{});
        EXPECT_EQ(rerun.exit_code, 0) << rerun.err;
        Outcome got = NightFiles(*d);
        EXPECT_TRUE(got.players == expected.players) << rerun.err;
        EXPECT_TRUE(got.list == expected.list) << rerun.err;
        EXPECT_EQ(Leftovers(*d), std::vector<std::string>{});
      });
}

}  // namespace

TEST(NightlyFaults, EveryChangeStoppedThenRerunEndsAsAnUndisturbedNight) {
  std::vector<FaultKind> kinds = {{"enospc"}, {"short"}, {"kill"}};
  if (kPowerCutFaults) {
    kinds.push_back({"power"});
    // At every other change, the cut in each of its states: each write not
    // synced alone lost or alone kept, an append left as zeros, random
    // subsets. The sanitized and emulated builds, several times slower,
    // try every sixth change so; the Windows build, whose files under wine
    // are slower still, every twelfth.
#ifdef _WIN32
    const int every_cut_stride = 12;
#else
    const int every_cut_stride = PlainBuild() ? 2 : 6;
#endif
    kinds.push_back({"power", "", 2, every_cut_stride, true});
  }
  for (const FaultKind& kind : ReadOpenFaults()) kinds.push_back(kind);
  FaultTally tally = SweepStoppedThenRerun(kinds, RunNight);
  ASSERT_GT(tally.Points(), 20);
  RecordProperty("changes", tally.Points());
  RecordProperty("runs", tally.runs);
}

// The built program killed at every third change, then started again: the
// kill as the host makes it, the files on the host's own file system.
TEST(NightlyFaults, TheRealProcessKilledAtEveryThirdChangeThenRerun) {
  FaultTally tally = SweepStoppedThenRerun({{"kill", "", 1, 3}}, RunFaulty);
  ASSERT_GT(tally.Points(), 20);
}

TEST(NightlyFaults, AStopWhileFinishingAStoppedRunIsFinishedLater) {
  NightlyDirs reference;
  MakeNight(reference);
  ASSERT_EQ(RunNight(reference, {}).exit_code, 0);
  const Outcome expected = NightFiles(reference);
  std::unique_ptr<NightlyDirs> d;
  SweepFaults(FreshNight(d), {{"kill"}},
              [&](const FaultShot& shot, const ProgramResult&) {
                for (int j = 1; j <= 4; ++j) {
                  SCOPED_TRACE("then kill at " + std::to_string(j));
                  if (j > 1) {  // the same stop again, on a night of its own
                    d = std::make_unique<NightlyDirs>();
                    MakeNight(*d);
                    RunNight(*d, {{"VGL_FAULT", shot.Fault()}});
                  }
                  RunNight(*d, {{"VGL_FAULT", std::to_string(j) + ":kill"}});
                  EXPECT_EQ(RunNight(*d, {}).exit_code, 0);
                  Outcome got = NightFiles(*d);
                  EXPECT_EQ(got.players, expected.players);
                  EXPECT_EQ(got.list, expected.list);
                }
              });
}

// LORD writes the penalised player's record between a stopped run and the
// rerun. Where the step's own write had not been made, the step is taken
// again on LORD's record; where it had, LORD's record already holds it and
// is left as LORD wrote it.
TEST(NightlyFaults, LordsRecordWrittenAfterAStopIsNeverOverwritten) {
  NightlyDirs reference;
  MakeNight(reference);
  ASSERT_EQ(RunNight(reference, {}).exit_code, 0);
  std::unique_ptr<NightlyDirs> stopped;
  SweepFaults(
      FreshNight(stopped), {{"kill"}},
      [&](const FaultShot&, const ProgramResult&) {
        const NightlyDirs& d = *stopped;
        // LORD: Cy (record 2) plays again; his record gets a new money value
        // and stamp on top of what the file holds now.
        std::string players = ReadBytes(d.Lord("PLAYER.DAT"));
        PlayerRecord cy;
        std::copy_n(players.begin() + 2 * kPlayerRecordSize, kPlayerRecordSize,
                    cy.Bytes.begin());
        bool penalised_before =
            GetInt16(cy.Bytes, kStrength) !=
            GetInt16(MakePlayer("Cy", "Cy Real", 12, 20000000, 50).Bytes,
                     kStrength);
        PutInt32(cy.Bytes, kMoney, 777);
        PutInt16(cy.Bytes, kPlayDayStamp, 51);
        players.replace(2 * kPlayerRecordSize, kPlayerRecordSize,
                        RecordBytes(cy));
        WriteBytes(d.Lord("PLAYER.DAT"), players);

        ASSERT_EQ(RunNight(d, {}).exit_code, 0);
        std::string after = ReadBytes(d.Lord("PLAYER.DAT"));
        PlayerRecord got;
        std::copy_n(after.begin() + 2 * kPlayerRecordSize, kPlayerRecordSize,
                    got.Bytes.begin());
        EXPECT_EQ(GetInt32(got.Bytes, kMoney), 777);
        EXPECT_EQ(GetInt16(got.Bytes, kPlayDayStamp), 51);
        // Penalised exactly once: the undisturbed night's record with LORD's
        // changes on top.
        PlayerRecord undisturbed;
        std::string ref = ReadBytes(reference.Lord("PLAYER.DAT"));
        std::copy_n(ref.begin() + 2 * kPlayerRecordSize, kPlayerRecordSize,
                    undisturbed.Bytes.begin());
        PutInt32(undisturbed.Bytes, kMoney, 777);
        PutInt16(undisturbed.Bytes, kPlayDayStamp, 51);
        EXPECT_EQ(RecordBytes(got), RecordBytes(undisturbed))
            << (penalised_before ? "penalised before the stop" : "not yet");
        std::string list = ReadBytes(d.System("VIGILORN.DAT"));
        WarnEntry entry;
        std::copy_n(list.begin() + 1 * kWarnEntrySize, kWarnEntrySize,
                    entry.Bytes.begin());
        // 8 after the penalty; 7 where the night had taken the step before the
        // stop, since LORD's new stamp is a day played since.
        int16_t days = GetInt16(entry.Bytes, kDaysLeft);
        EXPECT_TRUE(days == 8 || days == 7) << days;
      });
}

// A kill from outside at a random moment, and the directory lock held by
// another process: POSIX processes and locks.
#ifndef _WIN32
TEST(NightlyFaults, ALargeRunKilledAtRandomMomentsIsFinishedByTheRerun) {
  NightlyDirs reference;
  MakeNight(reference, 600);
  ASSERT_EQ(RunFaulty(reference, {}).exit_code, 0);
  const Outcome expected = NightFiles(reference);
  std::mt19937 random(20261224);
  for (int round = 0; round < 6; ++round) {
    NightlyDirs d;
    MakeNight(d, 600);
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(d.system.c_str()) != 0) _exit(127);
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      std::string program = FaultyVigilorn();
      ExecCommand({program});
      _exit(127);
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(500 + random() % 30000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    SCOPED_TRACE("round " + std::to_string(round));
    ProgramResult rerun = RunFaulty(d, {});
    EXPECT_EQ(rerun.exit_code, 0) << rerun.err;
    Outcome got = NightFiles(d);
    EXPECT_TRUE(got.players == expected.players);
    EXPECT_TRUE(got.list == expected.list);
    EXPECT_EQ(Leftovers(d), std::vector<std::string>{});
  }
}

TEST(NightlyLock, ASecondRunWaitsThenSkipsTheNightWithExitCode1) {
  NightlyDirs d;
  MakeNight(d);
  int dir = open(d.system.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(flock(dir, LOCK_EX), 0);
  auto start = std::chrono::steady_clock::now();
  ProgramResult r = RunFaulty(d, {{"VGL_LOCK_WAIT", "1"}});
  auto waited = std::chrono::steady_clock::now() - start;
  close(dir);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_GE(waited, std::chrono::milliseconds(900));
  // Without a terminal the wait itself is silent: a job's output (cron's
  // mail) has only the skipped night.
  EXPECT_EQ(r.out.find("Waiting"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("vigilorn: The nightly run of "), std::string::npos);
  EXPECT_NE(r.err.find(" was skipped: Another Vigilorn program held the "
                       "Vigilorn directory for 1 seconds.\n"),
            std::string::npos)
      << r.err;
  // Only the log has the news; nothing else was touched.
  NightlyDirs untouched;
  MakeNight(untouched);
  EXPECT_EQ(NightFiles(d).players, NightFiles(untouched).players);
  EXPECT_EQ(NightFiles(d).list, NightFiles(untouched).list);
  EXPECT_FALSE(PathExists(d.Lord("Mail0.DAT")));
  std::string log = ReadBytes(d.System("VIGILORN.LOG"));
  EXPECT_NE(log.find("was skipped:"), std::string::npos) << log;
}

TEST(NightlyLock, ARunThatFindsTheLockFreedInTimeRunsTheNight) {
  NightlyDirs d;
  MakeNight(d);
  int dir = open(d.system.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(flock(dir, LOCK_EX), 0);
  std::thread release([dir] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    close(dir);
  });
  ProgramResult r = RunFaulty(d, {{"VGL_LOCK_WAIT", "5"}});
  release.join();
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(PathExists(d.Lord("Mail0.DAT")));
}

TEST(NightlyLock, TwoRunsAtOnceSendEveryMailOnce) {
  NightlyDirs d;
  MakeNight(d);
  std::vector<std::thread> runs;
  std::vector<ProgramResult> results(2);
  for (int i = 0; i < 2; ++i) {
    runs.emplace_back([&, i] { results[i] = RunFaulty(d, {}); });
  }
  for (auto& t : runs) t.join();
  EXPECT_EQ(results[0].exit_code, 0);
  EXPECT_EQ(results[1].exit_code, 0);
  NightlyDirs once;
  MakeNight(once);
  ASSERT_EQ(RunFaulty(once, {}).exit_code, 0);
  for (const char* mail :
       {"Mail0.DAT", "Mail1.DAT", "Mail2.DAT", "Mail3.DAT"}) {
    EXPECT_EQ(ReadBytes(d.Lord(mail)), ReadBytes(once.Lord(mail))) << mail;
  }
  EXPECT_EQ(NightFiles(d).players, NightFiles(once).players);
  EXPECT_EQ(NightFiles(d).list, NightFiles(once).list);
}
#endif
