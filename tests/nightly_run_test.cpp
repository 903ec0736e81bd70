// The built vigilorn over whole nights: the files it leaves behind, byte for
// byte, and what it says on the console.
#include <gtest/gtest.h>

#include "tests/nightly_support.h"

namespace {

std::vector<PlayerRecord> ReadPlayers(const std::string& path) {
  std::string bytes = ReadBytes(path);
  std::vector<PlayerRecord> players(bytes.size() / kPlayerRecordSize);
  for (size_t i = 0; i < players.size(); ++i) {
    std::copy_n(bytes.begin() + i * kPlayerRecordSize, kPlayerRecordSize,
                players[i].Bytes.begin());
  }
  return players;
}

// What LORD does when players play: their PlayDayStamp moves on.
void PlayAgain(const NightlyDirs& d, const std::vector<int>& who) {
  auto players = ReadPlayers(d.Lord("PLAYER.DAT"));
  for (int i : who) {
    PutInt16(
        players[i].Bytes, kPlayDayStamp,
        static_cast<int16_t>(GetInt16(players[i].Bytes, kPlayDayStamp) + 1));
  }
  d.WritePlayers(players);
}

void RunNight(const NightlyDirs& d) {
  ProgramResult r = RunVigilorn(d.system);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_EQ(r.err, "");
}

// The clock past 2038, where a 32-bit time_t ends (on 32-bit hosts the
// programs are built with a 64-bit one): the log dates the night right.
TEST(NightlyRun, NightsAfter2038AreDatedRight) {
  struct Case {
    const char* when;
    const char* logged;
  };
  const Case cases[] = {
      {"2038-01-19 03:14:08", "01/19/2038, at 3:14a"},
      {"2040-03-07 13:45:00", "03/07/2040, at 1:45p"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    NightlyDirs d;
    d.WriteConfig({});
    d.WritePlayers({MakePlayer("Pip", "Pip Real", 3, 1000, 40)});
    ProgramResult r = RunVigilorn(d.system, c.when);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")),
              LogEntryText({std::string("No players to warn or penalize on ") +
                            c.logged + "."}));
  }
}

TEST(NightlyRun, CountsDownThroughGraceToPenaltyOverNights) {
  NightlyDirs d;
  d.WriteConfig({.penalties = "46"});
  PlayerRecord bart = MakePlayer("Bold Bart", "Bart Simms", 12, 20000000, 100);
  PutInt16(bart.Bytes, kDragonMarkA, 5);  // attacked the dragon
  PutInt8(bart.Bytes, kDragonMarkB, 5);
  PlayerRecord lyra = MakePlayer("`!Lyra", "Lyra Moon", 9, 16000000, 200, 5);
  PlayerRecord sid = MakePlayer("Small Sid", "Sid", 12, 15000000, 300);
  PlayerRecord hob = MakePlayer("Hob", "Hob Real", 6, 30000000, 400);
  d.WritePlayers({bart, lyra, sid, hob});
  WriteBytes(d.Lord("Mail1.DAT"), "old LORD mail\r\n");

  std::string log, mail0, mail1 = "old LORD mail\r\n";

  // Night 1: every entry is new; Bart's first warning counts his grace in.
  ProgramResult first = RunVigilorn(d.system);
  ASSERT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(first.out, std::string(kTitle) +
                           "Now Warning Player 0, Bold Bart. (7 Days Before "
                           "Being Penalized!)\n"
                           "Now Warning Player 1, Lyra. (7 Days Before Being "
                           "Penalized!)\n");
  log += WarnLogEntry(0, "Bold Bart", 7) + WarnLogEntry(1, "`!Lyra", 7);
  mail0 += WarningMail(14, true);
  mail1 += WarningMail(7, false);
  // Hob is selected but below level 7: an entry waiting at 8, no warning.
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.DAT")),
            RecordBytes(std::vector<WarnEntry>{
                MakeEntry("Bold Bart", "Bart Simms", 7, 100, 1),
                MakeEntry("`!Lyra", "Lyra Moon", 7, 200),
                MakeEntry("Hob", "Hob Real", 8, 400)}));

  for (int days = 6; days >= 1; --days) {
    PlayAgain(d, {0, 1, 3});
    ASSERT_NO_FATAL_FAILURE(RunNight(d));
    log += WarnLogEntry(0, "Bold Bart", days) + WarnLogEntry(1, "`!Lyra", days);
    mail0 += WarningMail(days + 7, true);
    mail1 += WarningMail(days, false);
    if (days == 4) {
      // A night on which nobody played.
      ASSERT_NO_FATAL_FAILURE(RunNight(d));
      log += QuietLogEntry();
    }
  }

  // Night 8: Bart gets his grace period, Lyra her penalty.
  PlayAgain(d, {0, 1});
  ProgramResult eighth = RunVigilorn(d.system);
  ASSERT_EQ(eighth.exit_code, 0) << eighth.err;
  EXPECT_EQ(eighth.out, std::string(kTitle) +
                            "Now Penalizing Player 0, Bold Bart.\n"
                            "Now Penalizing Player 1, `!Lyra.\n");
  log += GraceLogEntry(0, "Bold Bart") + PenaltyLogEntry(1, "`!Lyra");
  mail0 += GraceMail();
  mail1 += PenaltyMail({"`$      You have had your defense decreased",
                        "`0  And You now have a lesser weapon"},
                       true);

  // Night 9: the count starts again from 8; Bart's grace is spent.
  PlayAgain(d, {0, 1});
  ASSERT_NO_FATAL_FAILURE(RunNight(d));
  log += WarnLogEntry(0, "Bold Bart", 7) + WarnLogEntry(1, "`!Lyra", 7);
  mail0 += WarningMail(7, false);
  mail1 += WarningMail(7, false);

  EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")), log);
  EXPECT_EQ(ReadBytes(d.Lord("Mail0.DAT")), mail0);
  EXPECT_EQ(ReadBytes(d.Lord("Mail1.DAT")), mail1);
  EXPECT_FALSE(PathExists(d.Lord("Mail2.DAT")));
  EXPECT_FALSE(PathExists(d.Lord("Mail3.DAT")));
  EXPECT_EQ(ReadBytes(d.Lord("LOGNOW.TXT")),
            NewsEntry("`0`!Lyra `2can't seem to defend herself as well!  "
                      "Apparently that much power is just too painful!") +
                NewsEntry("`2Not to mention that she seems to be haunted by "
                          "`@Demons`2, now!  Her weapon mystically changed!  "
                          "The `@Demons `2must be attracted to that much "
                          "power!"));
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.DAT")),
            RecordBytes(std::vector<WarnEntry>{
                MakeEntry("Bold Bart", "Bart Simms", 7, 108, 1, 1),
                MakeEntry("`!Lyra", "Lyra Moon", 7, 208),
                MakeEntry("Hob", "Hob Real", 8, 400)}));

  // Only Lyra's record changed beyond the stamps LORD moved.
  PutInt16(bart.Bytes, kPlayDayStamp, 108);
  PutInt16(lyra.Bytes, kPlayDayStamp, 208);
  PutInt16(hob.Bytes, kPlayDayStamp, 406);
  PutInt16(lyra.Bytes, kDefense, 800);
  PutInt16(lyra.Bytes, kWeaponNumber, 12);
  PutText(lyra.Bytes, kWeaponName, "Crystal Shard");
  EXPECT_EQ(ReadBytes(d.Lord("PLAYER.DAT")),
            RecordBytes(std::vector<PlayerRecord>{bart, lyra, sid, hob}));
}

}  // namespace
