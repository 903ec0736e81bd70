// The built vigilorn, one night at a time: who is selected, what a warning
// says, what each penalty digit does to the record, and the news stories.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "tests/nightly_support.h"

namespace {

// Runs one night that must end clean: exit code 0 and not a byte on stderr. Both checks are
// EXPECTs, so the result still comes back and the caller's file comparisons run even after a
// failure. A night that is meant to complain calls RunVigilorn directly instead.
ProgramResult RunOk(const NightlyDirs& d) {
  ProgramResult r = RunVigilorn(d.system);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  return r;
}

// Each case is one night with a single player whose stamp is 50. Log, entry list, mail and player
// record are then compared whole, so a side effect in the wrong file fails the case as surely as a
// wrong decision.
TEST(NightlySelection, WhoIsProcessedFollowsThresholdLevelAndStamp) {
  struct Case {
    const char* what;
    std::string config;  // "" for the default file; else the whole text
    int level;
    int32_t experience;
    bool has_entry;       // an entry with DaysLeft 5 exists
    int16_t entry_stamp;  // its LastDayStamp (the player's is 50)
    bool warned;          // a warning with the entry's count minus one
    bool entry_made;      // a new entry at DaysLeft 8 is all that happens
  };
  auto config = [](const std::string& threshold, const std::string& low) {
    return DosLines({"LORD", "3", "B", "S", "Y", "0", threshold, low});
  };
  // The first two cases pin the comparison as strictly greater: 15000000 is left alone, 15000001
  // is warned. A threshold of 0 follows the same rule, so experience 1 is warned and 0 is not.
  // Level 6 is the last level the low-levels answer can hold back.
  const Case cases[] = {
      {"equal to the threshold", "", 12, 15000000, true, 49, false, false},
      {"one point above", "", 12, 15000001, true, 49, true, false},
      {"no digits: threshold 0", config("none", "N"), 12, 1, true, 49, true,
       false},
      {"no digits, no experience", config("none", "N"), 12, 0, true, 49, false,
       false},
      {"not played since", "", 12, 20000000, true, 50, false, false},
      {"level 6, low levels N", "", 6, 20000000, true, 49, false, false},
      {"level 6, low levels y", config("15,000,000", "y"), 6, 20000000, true,
       49, true, false},
      {"level 7 is never held back", "", 7, 20000000, true, 49, true, false},
      {"seven-line file: no line 8",
       DosLines({"LORD", "3", "B", "S", "Y", "0", "15,000,000"}), 6, 20000000,
       true, 49, false, false},
      {"six-line file: threshold 0",
       DosLines({"LORD", "3", "B", "S", "Y", "0"}), 12, 5, true, 49, true,
       false},
      {"new entry, played or not", "", 12, 20000000, false, 0, true, false},
      {"new entry below level 7", "", 6, 20000000, false, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NightlyDirs d;
    if (c.config.empty()) {
      // With no overrides the helper's defaults apply; the first two cases depend on their
      // threshold being 15,000,000.
      d.WriteConfig({});
    } else {
      // The case is const and the LORD directory exists only once NightlyDirs has been built, so
      // the path goes into a copy of the text here.
      std::string text = c.config;
      // Replaces exactly the first four characters, so every config text in the table has to start
      // with "LORD".
      text.replace(0, 4, d.lord);  // the LORD path on line 1
      WriteBytes(d.System("CONFIG.DAT"), text);
    }
    PlayerRecord p = MakePlayer("Gus", "Gus Real", c.level, c.experience, 50);
    d.WritePlayers({p});
    // Without an entry no list file is written at all, so the new-entry cases also cover a run
    // that finds no VIGILORN.DAT.
    if (c.has_entry)
      d.WriteEntries({MakeEntry("Gus", "Gus Real", 5, c.entry_stamp)});
    ProgramResult r = RunOk(d);

    std::string log = ReadBytes(d.System("VIGILORN.LOG"));
    bool exists = false;
    std::string list = ReadBytes(d.System("VIGILORN.DAT"), &exists);
    if (c.warned) {
      // An entry at 5 counts down to 4. A new entry is made at 8 and counted down in the same
      // night, so its first warning says 7.
      int days = c.has_entry ? 4 : 7;
      EXPECT_EQ(log, WarnLogEntry(0, "Gus", days));
      // The entry takes over the player's stamp, 50. That is what stops a second count for the
      // same day of play: with equal stamps the player counts as not played since.
      EXPECT_EQ(list, RecordBytes(MakeEntry("Gus", "Gus Real", days, 50)));
      EXPECT_EQ(ReadBytes(d.Lord("Mail0.DAT")), WarningMail(days, false));
    } else {
      // Making an entry below level 7 is not a warning: the night still gets the quiet report and
      // nobody gets mail.
      EXPECT_EQ(log, QuietLogEntry());
      EXPECT_FALSE(PathExists(d.Lord("Mail0.DAT")));
      if (c.entry_made) {
        // The new entry stays at the full 8, because a held-back player is not counted down. It
        // still carries his stamp of 50.
        EXPECT_EQ(list, RecordBytes(MakeEntry("Gus", "Gus Real", 8, 50)));
      } else if (c.has_entry) {
        // A player who is passed over leaves his entry untouched, the old stamp included. Had the
        // stamp moved to 50, his play since the last count would be lost to a later night.
        EXPECT_EQ(list,
                  RecordBytes(MakeEntry("Gus", "Gus Real", 5, c.entry_stamp)));
      } else {
        EXPECT_FALSE(exists);
      }
    }
    // Neither a warning nor a new entry writes to the player's record; it must come back byte for
    // byte.
    EXPECT_EQ(ReadBytes(d.Lord("PLAYER.DAT")), RecordBytes(p));
  }
}

// A threshold beyond the largest experience is a typing error: taken as the
// largest number it would warn nobody, night after night, without a word.
TEST(NightlySelection, ThresholdBeyondThirtyTwoBitsIsRefused) {
  // The first value is one more than a signed 32-bit number can hold; the second does not fit in
  // 32 bits even unsigned. Both must be refused, not wrapped to some smaller threshold.
  for (const char* threshold : {"2,147,483,648", "99,999,999,999"}) {
    SCOPED_TRACE(threshold);
    NightlyDirs d;
    d.WriteConfig({.threshold = threshold});
    // The player has the largest experience there is, so he would be warned if the threshold
    // wrapped round or were read as 0.
    PlayerRecord p = MakePlayer("Gus", "Gus Real", 12, 2147483647, 50);
    d.WritePlayers({p});
    ProgramResult r = RunVigilorn(d.system);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err,
              "vigilorn: The warning threshold on line 7 of CONFIG.DAT is "
              "beyond 2,147,483,647 experience. Run VGLSETUP to set it again.  "
              "Nothing was done.\n");
    // On the screen the first sentence ends its line, while stderr carries the whole message on
    // one line.
    EXPECT_NE(r.out.find("The warning threshold on line 7 of CONFIG.DAT is "
                         "beyond 2,147,483,647 experience.\n"),
              std::string::npos)
        << r.out;
    // A refused threshold stops the night before any work: no list, no mail, and the player's
    // record as it was. The log is the one file that gets something, the reason.
    EXPECT_FALSE(PathExists(d.System("VIGILORN.DAT")));
    EXPECT_FALSE(PathExists(d.Lord("Mail0.DAT")));
    EXPECT_EQ(ReadBytes(d.Lord("PLAYER.DAT")), RecordBytes(p));
    std::string log = ReadBytes(d.System("VIGILORN.LOG"));
    EXPECT_NE(log.find("beyond 2,147,483,647 experience."), std::string::npos)
        << log;
  }
  // The largest number itself is a threshold no experience is above.
  NightlyDirs d;
  // The accepted side of the boundary: 2147483647 is not above 2147483647, so the night is quiet.
  // The report prints the number without the commas it was typed with.
  d.WriteConfig({.threshold = "2,147,483,647"});
  d.WritePlayers({MakePlayer("Gus", "Gus Real", 12, 2147483647, 50)});
  ProgramResult r = RunOk(d);
  EXPECT_NE(r.out.find("Either No One Is At 2147483647 Experience, Yet, Or "
                       "No One With That Much\n"),
            std::string::npos)
      << r.out;
}

// Entries are matched by real name, not by Name: the player is now "New Name" and his entry still
// says "Old Name". The search ends at the first match, so the twin behind it keeps its count of 3
// and its stamp of 40.
TEST(NightlySelection, OnlyTheFirstOfTwoEntriesWithOneRealNameChanges) {
  NightlyDirs d;
  d.WriteConfig({});
  d.WritePlayers({MakePlayer("New Name", "Same Real", 12, 20000000, 50)});
  std::vector<WarnEntry> entries = {MakeEntry("Other", "Other Real", 3, 1),
                                    MakeEntry("Old Name", "Same Real", 5, 40),
                                    MakeEntry("Twin", "Same Real", 3, 40)};
  d.WriteEntries(entries);
  RunOk(d);
  // One step: count 5 to 4, stamp 40 to the player's 50.
  entries[1] = MakeEntry("Old Name", "Same Real", 4, 50);  // Name kept
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.DAT")), RecordBytes(entries));
  // The log names the player as LORD has him now.
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")),
            WarnLogEntry(0, "New Name", 4));
}

// The entry made for Ann has to be visible to the search for Bea in the same run, or Bea would get
// a second entry at 7 under the same real name.
TEST(NightlySelection, EntryMadeTonightIsFoundByTheNextWithThatRealName) {
  // The first new entry reaches the list in two ways, by creating the file or by being added
  // behind existing entries. The next player must find it in both.
  for (bool list_exists : {false, true}) {
    SCOPED_TRACE(list_exists ? "appended" : "file created");
    NightlyDirs d;
    d.WriteConfig({});
    // The stamps have to differ. Ann's entry is stored with 50, and if Bea's stamp were 50 too she
    // would count as not played since and be passed over.
    d.WritePlayers({MakePlayer("Ann", "Same Real", 12, 20000000, 50),
                    MakePlayer("Bea", "Same Real", 12, 20000000, 60)});
    std::vector<WarnEntry> entries;
    if (list_exists) {
      entries.push_back(MakeEntry("Other", "Other Real", 3, 1));
      d.WriteEntries(entries);
    }
    RunOk(d);
    // One entry has taken both steps: Ann makes it at 8 and brings it to 7 with stamp 50, then Bea
    // brings it to 6 with stamp 60. It keeps the Name of the player it was made for.
    entries.push_back(MakeEntry("Ann", "Same Real", 6, 60));
    EXPECT_EQ(ReadBytes(d.System("VIGILORN.DAT")), RecordBytes(entries));
    EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")),
              WarnLogEntry(0, "Ann", 7) + WarnLogEntry(1, "Bea", 6));
  }
}

TEST(NightlySelection, ListAndPlayersOverManyBlocksAreReadWhole) {
  // More players and entries than the run reads at a time, the selected
  // ones and their entries at the edges of those blocks.
  NightlyDirs d;
  d.WriteConfig({});
  std::vector<PlayerRecord> players;
  // Experience 0 is below the threshold, so these 600 players are passed over until the chosen few
  // are raised further down.
  for (int i = 0; i < 600; ++i) {
    players.push_back(MakePlayer("P" + std::to_string(i),
                                 "Real " + std::to_string(i), 12, 0, 50));
  }
  std::vector<WarnEntry> entries;
  // These real names match no player, so the 400 entries are filler that must come through
  // unchanged.
  for (int i = 0; i < 400; ++i) {
    entries.push_back(MakeEntry("Gone", "Gone " + std::to_string(i), 5, 40));
  }
  // Players 276 and 277 are neighbours, as are entries 125 and 126, one on each side of a block
  // edge. Player 598 has no entry, so a new one is added just before 599 looks for entry 399, the
  // last of the old list. Adding an entry must not disturb the search that follows it.
  const struct {
    int player, entry;  // entry -1: none yet
  } selected[] = {{0, 125}, {276, 126}, {277, 252}, {598, -1}, {599, 399}};
  // Raises the chosen players over the threshold and gives each his entry. The -1 has to be
  // skipped, as it would index before the start of the vector.
  for (const auto& s : selected) {
    PutInt32(players[s.player].Bytes, kExperience, 20000000);
    if (s.entry >= 0) {
      entries[s.entry] =
          MakeEntry("Old", "Real " + std::to_string(s.player), 5, 40);
    }
  }
  // It lies behind entry 125, which has the same real name. It keeps count 3 and stamp 40 in the
  // expected list, so a search that ran on into a later block would show up.
  entries[253] = MakeEntry("Twin", "Real 0", 3, 40);  // never found
  d.WritePlayers(players);
  d.WriteEntries(entries);
  RunOk(d);
  std::string log;
  // Builds the expected list and log in player order, the order of the run. Old entries go from 5
  // to 4 in place; player 598 gets a new one at index 400 with 8 - 1 = 7.
  for (const auto& s : selected) {
    std::string real = "Real " + std::to_string(s.player);
    if (s.entry >= 0) {
      entries[s.entry] = MakeEntry("Old", real, 4, 50);
    } else {
      entries.push_back(MakeEntry("P" + std::to_string(s.player), real, 7, 50));
    }
    // The log line uses the Name from PLAYER.DAT, such as "P276", and not the "Old" in the entry.
    log += WarnLogEntry(s.player, "P" + std::to_string(s.player),
                        s.entry >= 0 ? 4 : 7);
  }
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.DAT")), RecordBytes(entries));
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")), log);
  EXPECT_EQ(ReadBytes(d.Lord("PLAYER.DAT")), RecordBytes(players));
}

// The real name is compared byte for byte: "gus real" does not find "Gus Real". The old entry
// stays at 3 with stamp 40 and the player starts afresh with 7.
TEST(NightlySelection, RealNamesDifferingInCaseAreDifferentPlayers) {
  NightlyDirs d;
  d.WriteConfig({});
  d.WritePlayers({MakePlayer("Gus", "gus real", 12, 20000000, 50)});
  std::vector<WarnEntry> entries = {MakeEntry("Gus", "Gus Real", 3, 40)};
  d.WriteEntries(entries);
  RunOk(d);
  entries.push_back(MakeEntry("Gus", "gus real", 7, 50));
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.DAT")), RecordBytes(entries));
}

// A list cut short ends in a part of an entry: it is no entry, its player
// starts again with a new one written over it, and the sysop is told.
TEST(NightlySelection, NewEntryIsWrittenOverATrailingFragmentThatIsTold) {
  NightlyDirs d;
  d.WriteConfig({});
  d.WritePlayers({MakePlayer("Gus", "Gus Real", 12, 20000000, 50)});
  WarnEntry other = MakeEntry("Other", "Other Real", 3, 1);
  // The fragment is the front part of this same player's entry, with count 3. If it were taken for
  // an entry, he would be warned with 2 days instead of starting again at 7.
  const std::string cut =
      RecordBytes(MakeEntry("Gus", "Gus Real", 3, 49)).substr(0, 418);
  WriteBytes(d.System("VIGILORN.DAT"), RecordBytes(other) + cut);
  // The fragment is reported on stderr but does not fail the night, so RunOk, which demands an
  // empty stderr, cannot be used.
  ProgramResult r = RunVigilorn(d.system);
  EXPECT_EQ(r.exit_code, 0);
  // One message in two lines. Stderr joins them with a space behind the program's name; the screen
  // and the log keep them apart. All three are compared against this one list.
  const std::vector<std::string> lines = {
      d.System("VIGILORN.DAT") + " has a trailing fragment of 418 bytes;",
      "it is not an entry, and the next new entry is written over it."};
  EXPECT_EQ(r.err, "vigilorn: " + lines[0] + " " + lines[1] + "\n");
  // The whole screen is compared, which also fixes the order: title, fragment message, then the
  // warning.
  EXPECT_EQ(r.out, std::string(kTitle) + lines[0] + "\n" + lines[1] +
                       "\nNow Warning Player 0, Gus. (7 Days Before Being "
                       "Penalized!)\n");
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")),
            LogEntryText(lines) + WarnLogEntry(0, "Gus", 7));
  // The new entry starts where the fragment started, directly behind the whole entry. The file is
  // exactly two entries long, with none of the 418 bytes left over.
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.DAT")),
            RecordBytes(std::vector<WarnEntry>{
                other, MakeEntry("Gus", "Gus Real", 7, 50)}));
}

// The Name "X" in the entry is what makes it inactive; the entry is otherwise an ordinary one at
// its last day. It goes on counting over two nights, 1 to 0 and then 0 to -1, with no warning,
// penalty, mail or log line.
TEST(NightlySelection, InactiveEntryCountsDownWithoutAWord) {
  NightlyDirs d;
  d.WriteConfig({});
  d.WritePlayers({MakePlayer("Gus", "Gus Real", 12, 20000000, 50)});
  d.WriteEntries({MakeEntry("X", "Gus Real", 1, 49)});
  ProgramResult r = RunOk(d);
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.DAT")),
            RecordBytes(MakeEntry("X", "Gus Real", 0, 50)));
  // The second night needs a new stamp: with 50 again the player would count as not played since,
  // and the count would stay at 0.
  PlayerRecord p = MakePlayer("Gus", "Gus Real", 12, 20000001, 51);
  d.WritePlayers({p});
  RunOk(d);
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.DAT")),
            RecordBytes(MakeEntry("X", "Gus Real", -1, 51)));
  // Counted as processed, so no quiet-night report either.
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")), "");
  EXPECT_EQ(r.out.find("No Players"), std::string::npos);
  EXPECT_FALSE(PathExists(d.Lord("Mail0.DAT")));
  EXPECT_EQ(ReadBytes(d.Lord("PLAYER.DAT")), RecordBytes(p));
}

// The mail tells the days until the real penalty, while log, screen and entry keep the bare count.
// When a grace period is still due the mail adds its 7 days: a count of 7 is told as 14, and a
// count of 1 as 8.
TEST(NightlyWarning, DayCountAndWordsFollowTheGraceStillDue) {
  struct Case {
    const char* what;
    std::string grace_setting;
    int16_t days_left;  // stored before the night
    // The entry's two flags: the dragon attempt has been seen, and the grace period has been used
    // up. Grace is due when the first is 1, the second is 0 and the setting is "Y".
    uint8_t tried, given;
    bool attacks_now;  // the player record shows the dragon attempt
    int mail_days;
    // Whether the mail has the extra words about the kill. In these cases they come together with
    // the added 7 days.
    bool kill_words;
  };
  const Case cases[] = {
      {"plain", "Y", 5, 0, 0, false, 4, false},
      {"attempt seen tonight", "Y", 8, 0, 0, true, 14, true},
      {"last day, grace due", "Y", 2, 1, 0, false, 8, true},
      {"last day, no grace due", "Y", 2, 0, 0, false, 1, false},
      {"grace setting y is not Y", "y", 2, 1, 0, false, 1, false},
      {"grace already given", "Y", 2, 1, 1, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NightlyDirs d;
    d.WriteConfig({.grace = c.grace_setting});
    PlayerRecord p = MakePlayer("Gus", "Gus Real", 12, 20000000, 50);
    // Puts the marks of a dragon attempt into the player's record. The run has to notice them the
    // same night, before it writes the mail, since the entry itself still says 0.
    if (c.attacks_now) {
      PutInt16(p.Bytes, kDragonMarkA, 5);
      PutInt8(p.Bytes, kDragonMarkB, 5);
    }
    d.WritePlayers({p});
    d.WriteEntries(
        {MakeEntry("Gus", "Gus Real", c.days_left, 49, c.tried, c.given)});
    ProgramResult r = RunOk(d);
    // The count after tonight's step. Log and screen show this number even where the mail says 7
    // more.
    int days = c.days_left - 1;
    EXPECT_EQ(ReadBytes(d.Lord("Mail0.DAT")),
              WarningMail(c.mail_days, c.kill_words));
    EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")),
              WarnLogEntry(0, "Gus", days));
    // The screen line has "Day" for a count of 1 and "Days" above it, so 2 stored before the night
    // gives "1 Day".
    std::string line = "Now Warning Player 0, Gus. (" + std::to_string(days) +
                       (days > 1 ? " Days" : " Day") +
                       " Before Being Penalized!)\n";
    EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
    // An attempt seen tonight is stored in the entry as 1, so later nights know of it without the
    // marks. A warning does not use up the grace period, so that flag stays as it was.
    EXPECT_EQ(ReadBytes(d.System("VIGILORN.DAT")),
              RecordBytes(MakeEntry("Gus", "Gus Real", days, 50,
                                    c.attacks_now ? 1 : c.tried, c.given)));
  }
}

// The files after Gus (stamp 50, his entry's TriedDragon tried) had his
// last day: the grace period, or penalty 3 (strength 1000).
void ExpectGraceOrStrengthPenalty(const NightlyDirs& d, PlayerRecord p,
                                  uint8_t tried, bool grace) {
  // Exactly one of the two mails may come. The file is compared whole, so a grace mail followed by
  // a penalty mail would fail.
  EXPECT_EQ(ReadBytes(d.Lord("Mail0.DAT")),
            grace ? GraceMail()
                  : PenaltyMail({"`$      You have had your strength "
                                 "decreased"},
                                true));
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")),
            grace ? GraceLogEntry(0, "Gus") : PenaltyLogEntry(0, "Gus"));
  // Both outcomes start the count again at 8 and take the stamp 50. They differ in the last flag:
  // grace is stored as given, so the next last day brings the penalty.
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.DAT")),
            RecordBytes(MakeEntry("Gus", "Gus Real", 8, 50, tried, grace)));
  // p is this function's own copy, so changing it for the comparison leaves the caller's record
  // alone. After a grace period the record must be untouched.
  if (!grace) PutInt16(p.Bytes, kStrength, 1000);
  EXPECT_EQ(ReadBytes(d.Lord("PLAYER.DAT")), RecordBytes(p));
}

TEST(NightlyWarning, GraceNeedsTheSettingExactlyY) {
  for (std::string setting : {"Y", "y", "N"}) {
    SCOPED_TRACE(setting);
    NightlyDirs d;
    d.WriteConfig({.penalties = "3", .grace = setting});
    PlayerRecord p = MakePlayer("Gus", "Gus Real", 12, 20000000, 50);
    d.WritePlayers({p});
    d.WriteEntries({MakeEntry("Gus", "Gus Real", 1, 49, 1, 0)});
    RunOk(d);
    ExpectGraceOrStrengthPenalty(d, p, 1, setting == "Y");
  }
}

// A count at 0 or below (left by a run stopped before its penalty, or typed
// in the editor) is due at the player's next step: the grace period or the
// penalty comes then, and the count starts again at 8.
TEST(NightlyWarning, CountAtZeroOrBelowIsDueAtTheNextStep) {
  struct Case {
    int16_t days_left;
    uint8_t tried;
  };
  // The counts step to -1, -4 and -1, so a test for exactly 0 would miss them. The third case has
  // the attempt flag set and shows that an overdue count still gets its grace period first.
  for (Case c : {Case{0, 0}, Case{-3, 0}, Case{0, 1}}) {
    SCOPED_TRACE(c.days_left);
    NightlyDirs d;
    d.WriteConfig({.penalties = "3", .grace = "Y"});
    PlayerRecord p = MakePlayer("Gus", "Gus Real", 12, 20000000, 50);
    d.WritePlayers({p});
    d.WriteEntries({MakeEntry("Gus", "Gus Real", c.days_left, 49, c.tried)});
    RunOk(d);
    ExpectGraceOrStrengthPenalty(d, p, c.tried, c.tried == 1);
  }
}

TEST(NightlyLog, GraceLineOfALongNameIsNotCentred) {
  NightlyDirs d;
  d.WriteConfig({});
  const std::string name = "Abcdefghijklmnopqrst";  // 20 characters
  d.WritePlayers({MakePlayer(name, "Long Real", 12, 20000000, 50)});
  // Count 1 with the attempt seen and no grace given makes this a grace night under the default
  // config.
  d.WriteEntries({MakeEntry(name, "Long Real", 1, 49, 1, 0)});
  RunOk(d);
  std::string log = ReadBytes(d.System("VIGILORN.LOG"));
  // The line is spelled out from its first character. With twenty characters in the name it starts
  // right after the line end, without leading spaces.
  std::string first = "\r\nPlayer 0, " + name +
                      " would have been penalized on " + kRunDate + ", at " +
                      kRunClock + ",\r\n";
  // Checks the first line against literal text before the whole entry is compared with the
  // helper's, so a padding mistake shared by helper and program cannot slip through.
  EXPECT_EQ(log.substr(0, first.size()), first);
  EXPECT_EQ(log, GraceLogEntry(0, name));
}

// Fields the penalty tests give values that every penalty would change.
PlayerRecord PenaltyVictim() {
  PlayerRecord p = MakePlayer("Gus", "Gus Real", 12, 20000000, 50);
  // Item 13 is the last in the name tables, so the digits that take one item away have a definite
  // result, 12, and the name of the item below.
  PutInt16(p.Bytes, kWeaponNumber, 13);
  PutText(p.Bytes, kWeaponName, "Niras's Teeth");
  PutInt16(p.Bytes, kArmourNumber, 13);
  PutText(p.Bytes, kArmourName, "Belar's Mail");
  PutInt16(p.Bytes, kDragonKills, 3);
  PutInt16(p.Bytes, kStrength, 700);  // below what digit 3 sets
  return p;
}

// What digits 1 and 2 have in common, written out separately from the program as the expected
// result. The dragon kills are left alone here, since the two digits treat them differently.
void CommonReset(PlayerRecord& p) {
  PutInt16(p.Bytes, kPoolMax, 20);
  PutInt16(p.Bytes, kWeaponNumber, 1);
  PutText(p.Bytes, kWeaponName, "Stick");
  PutInt16(p.Bytes, kLevel, 1);
  PutText(p.Bytes, kArmourName, "Coat");
  PutInt16(p.Bytes, kArmourNumber, 1);
  PutInt32(p.Bytes, kMoney, 500);
  PutInt32(p.Bytes, kLong113, 0);
  PutInt8(p.Bytes, kByte155, 0);
  PutInt32(p.Bytes, kExperience, 1);
  PutInt16(p.Bytes, kDefense, 1);
  PutInt16(p.Bytes, kStrength, 10);
  // The pool is filled to the new maximum of 20, so the two fields agree after the reset.
  PutInt16(p.Bytes, kPool, 20);
}

// Digit 1 clears further fields before the common part. The dragon kills stay at their old value.
void FullReset(PlayerRecord& p) {
  for (Int16Field f : {kWord180, kWord210, kWord166, kWord227})
    PutInt16(p.Bytes, f, 0);
  for (Int8Field f : {kByte214, kByte215, kByte216, kByte218, kByte219}) {
    PutInt8(p.Bytes, f, 0);
  }
  // Of the six bytes 214 to 219 this one starts at 1, which is why the loop above leaves it out.
  PutInt8(p.Bytes, kByte217, 1);
  CommonReset(p);
}

// Digit 2 is the common reset plus one more dragon kill. It does not clear the fields that digit 1
// clears, so the two cannot be swapped in a test.
void DragonKill(PlayerRecord& p) {
  CommonReset(p);
  // The sum is an int in C++ and has to be narrowed back to the field's 16 bits. From 3 kills it
  // gives 4, and with the digit twice 5.
  PutInt16(p.Bytes, kDragonKills,
           static_cast<int16_t>(GetInt16(p.Bytes, kDragonKills) + 1));
}

// Each change is applied to an in-memory copy of the victim, and the whole record is compared. A
// penalty that touched one byte beyond its own fields would fail.
TEST(NightlyPenalty, EachDigitChangesItsFieldsAndNothingElse) {
  using Change = std::function<void(PlayerRecord&)>;
  const std::string reset =
      "`$      You have been completely reset to level one!";
  const std::string kill = "`$      You have been forced to kill the dragon!";
  const std::string strength = "`$      You have had your strength decreased";
  const std::string defense = "`$      You have had your defense decreased";
  struct Case {
    // The whole penalty line of the config, including signs, blanks and words, since the run has
    // to pick the digits out of it.
    std::string line2;
    Change change;
    // The notices in the order of the digits. A weapon or armour notice that is not the first
    // changes to the "And" wording; strength, defense and reset notices keep theirs.
    std::vector<std::string> notices;
    // Whether the mail speaks of more days to come. It is true as soon as one of the digits 3 to 8
    // is in the line, even beside a reset.
    bool more_days;
  };
  // Digits are taken singly from left to right, and order matters: "13" resets and then sets
  // strength to 1000, while "31" ends with the reset's 10. A repeated digit works twice. A 0, a
  // minus sign, blanks and trailing words do nothing.
  const Case cases[] = {
      {"1", FullReset, {reset}, false},
      {"2", DragonKill, {kill}, false},
      {"3",
       [](PlayerRecord& p) { PutInt16(p.Bytes, kStrength, 1000); },
       {strength},
       true},
      {"4",
       [](PlayerRecord& p) { PutInt16(p.Bytes, kDefense, 800); },
       {defense},
       true},
      {"5",
       [](PlayerRecord& p) { PutInt16(p.Bytes, kWeaponNumber, 12); },
       {"`$      Your weapon feels different"},
       true},
      {"6",
       [](PlayerRecord& p) {
         // Digit 6 changes number and name together, 13 to 12 and "Crystal Shard". Digit 5 lowers
         // the number alone and leaves the old name standing.
         PutInt16(p.Bytes, kWeaponNumber, 12);
         PutText(p.Bytes, kWeaponName, "Crystal Shard");
       },
       {"`$      You now have a lesser weapon"},
       true},
      {"7",
       [](PlayerRecord& p) { PutInt16(p.Bytes, kArmourNumber, 12); },
       {"`$      Your armour feels different"},
       true},
      {"8",
       [](PlayerRecord& p) {
         // As with the weapon, digit 8 brings the name of item 12 along with the number, where
         // digit 7 changes the number alone.
         PutInt16(p.Bytes, kArmourNumber, 12);
         PutText(p.Bytes, kArmourName, "Magic Protection");
       },
       {"`$      You now have a lesser armour"},
       true},
      {"0", [](PlayerRecord&) {}, {}, false},
      {"-4",
       [](PlayerRecord& p) { PutInt16(p.Bytes, kDefense, 800); },
       {defense},
       true},
      {"  0358 and the rest",
       [](PlayerRecord& p) {
         PutInt16(p.Bytes, kStrength, 1000);
         PutInt16(p.Bytes, kWeaponNumber, 12);
         PutInt16(p.Bytes, kArmourNumber, 12);
         PutText(p.Bytes, kArmourName, "Magic Protection");
       },
       {strength, "`0  And Your weapon feels different",
        "`0  And You now have a lesser armour"},
       true},
      {"13",
       [](PlayerRecord& p) {
         FullReset(p);
         PutInt16(p.Bytes, kStrength, 1000);
       },
       {reset, strength},
       true},
      {"31",
       [](PlayerRecord& p) {
         // The strength set here is overwritten by the reset, which the expected record has to
         // show: it ends at 10, not 1000.
         PutInt16(p.Bytes, kStrength, 1000);
         FullReset(p);
       },
       {strength, reset},
       true},
      {"22",
       [](PlayerRecord& p) {
         DragonKill(p);
         DragonKill(p);
       },
       {kill, kill},
       false},
      {"43",
       [](PlayerRecord& p) {
         PutInt16(p.Bytes, kDefense, 800);
         PutInt16(p.Bytes, kStrength, 1000);
       },
       {defense, strength},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line2);
    NightlyDirs d;
    d.WriteConfig({.penalties = c.line2});
    PlayerRecord p = PenaltyVictim();
    d.WritePlayers({p});
    d.WriteEntries({MakeEntry("Gus", "Gus Real", 1, 49)});
    ProgramResult r = RunOk(d);
    // Has to come after WritePlayers: the file needs the old values, and p becomes the expected
    // record only now.
    c.change(p);
    EXPECT_EQ(ReadBytes(d.Lord("PLAYER.DAT")), RecordBytes(p));
    EXPECT_EQ(ReadBytes(d.Lord("Mail0.DAT")),
              PenaltyMail(c.notices, c.more_days));
    EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")), PenaltyLogEntry(0, "Gus"));
    EXPECT_NE(r.out.find("Now Penalizing Player 0, Gus.\n"), std::string::npos);
    // After a penalty the entry stays in the list and starts again at 8, whatever the digits did,
    // even for "0".
    EXPECT_EQ(ReadBytes(d.System("VIGILORN.DAT")),
              RecordBytes(MakeEntry("Gus", "Gus Real", 8, 50)));
  }
}

struct Bounds {
  int32_t low, high;  // inclusive
};

// The re-roll table's bounds per level: pool max, item number, experience,
// defense, strength, money, Word121, Word156, group A, group B.
struct LevelBounds {
  // One range serves both weapon and armour number. Group A covers bytes 214 to 216, group B bytes
  // 217 to 219.
  Bounds pool_max, item, experience, defense, strength, money, word121, word156,
      group_a, group_b;
};

// Inclusive bounds for a base plus a draw from 0 to range - 1. Cell(15, 31) is 15 to 45.
Bounds Cell(int32_t base, int32_t range) { return {base, base + range - 1}; }

// Row 0 is level 1. From level 8 the experience is written as sums in which each 60000 term adds
// at least 1: level 9 runs from 300000 + 4 to 300000 + 10000 + 4 * 60000 = 550000. Experience does
// not rise with every level; level 10 can start as low as 80016. The highest item number in the
// table is 13, the length of the name lists.
const LevelBounds kLevelBounds[11] = {
    {Cell(1, 30), Cell(1, 3), Cell(0, 91), Cell(1, 4), Cell(1, 13),
     Cell(0, 1501), Cell(0, 6), Cell(0, 6), Cell(0, 3), Cell(0, 4)},
    {Cell(15, 31), Cell(2, 3), Cell(130, 171), Cell(2, 4), Cell(10, 13),
     Cell(0, 2501), Cell(0, 8), Cell(0, 6), Cell(2, 4), Cell(2, 6)},
    {Cell(30, 31), Cell(3, 4), Cell(190, 311), Cell(3, 6), Cell(15, 16),
     Cell(0, 4001), Cell(0, 11), Cell(0, 6), Cell(3, 6), Cell(3, 9)},
    {Cell(35, 41), Cell(4, 4), Cell(700, 801), Cell(5, 10), Cell(35, 31),
     Cell(0, 6001), Cell(0, 15), Cell(0, 6), Cell(5, 5), Cell(4, 5)},
    {Cell(60, 56), Cell(5, 3), Cell(2500, 3001), Cell(14, 15), Cell(50, 26),
     Cell(0, 8501), Cell(0, 20), Cell(0, 6), Cell(6, 5), Cell(5, 6)},
    {Cell(110, 76), Cell(5, 4), Cell(8000, 10001), Cell(30, 36), Cell(75, 51),
     Cell(0, 11501), Cell(0, 24), Cell(0, 6), Cell(6, 6), Cell(6, 7)},
    {Cell(180, 101), Cell(6, 4), Cell(30000, 30001), Cell(65, 41),
     Cell(135, 66), Cell(0, 15001), Cell(0, 30), Cell(0, 6), Cell(8, 5),
     Cell(7, 9)},
    {Cell(270, 196),
     Cell(6, 5),
     {80001, 80000 + 60000 + 60000},
     Cell(125, 56),
     Cell(215, 46),
     Cell(0, 19001),
     Cell(0, 39),
     Cell(0, 6),
     Cell(9, 7),
     Cell(8, 11)},
    {Cell(500, 111),
     Cell(7, 5),
     {300004, 300000 + 10000 + 4 * 60000},
     Cell(220, 71),
     Cell(280, 76),
     Cell(0, 23501),
     Cell(5, 21),
     Cell(0, 6),
     Cell(9, 8),
     Cell(9, 11)},
    {Cell(700, 181),
     Cell(7, 6),
     {80016, 80000 + 55000 + 16 * 60000},
     Cell(325, 91),
     Cell(390, 81),
     Cell(0, 28501),
     Cell(5, 28),
     Cell(0, 6),
     Cell(10, 10),
     Cell(11, 12)},
    {Cell(1050, 331),
     Cell(8, 6),
     {3200058, 3200000 + 20000 + 58 * 60000},
     Cell(441, 126),
     Cell(505, 140),
     Cell(0, 34001),
     Cell(5, 36),
     Cell(5, 6),
     Cell(11, 10),
     Cell(13, 13)},
};

// Indexed by item number minus one, since numbers start at 1. The first and the twelfth name are
// the ones the reset and digit 6 tests expect.
const char* kWeaponNames[13] = {
    "Stick",        "Dagger",        "Short Sword",   "Long Sword",
    "Huge Axe",     "Bone Cruncher", "Twin Swords",   "Power Axe",
    "Able's Sword", "Wan's Weapon",  "Spear Of Gold", "Crystal Shard",
    "Niras's Teeth"};
// Same indexing as the weapons, so a weapon and an armour number share one range of 1 to 13.
const char* kArmourNames[13] = {
    "Coat",          "Heavy Coat",       "Leather Vest",     "Bronze Armour",
    "Iron Armour",   "Graphite Armour",  "Erdrick's Armour", "Armour of Death",
    "Able's Armour", "Full Body Armour", "Blood Armour",     "Magic Protection",
    "Belar's Mail"};

// Checks both ends inclusively. The draws differ from run to run of the loop, so the field's label
// is what tells a reader which of the many ranges was missed.
void ExpectIn(int32_t value, Bounds b, const char* field) {
  EXPECT_GE(value, b.low) << field;
  EXPECT_LE(value, b.high) << field;
}

// Checks a re-rolled record against the table row of the level it drew, and
// that every field the re-roll leaves alone is as it was.
void ExpectRerollOf(const PlayerRecord& before, const PlayerRecord& after) {
  std::span<const uint8_t> a = after.Bytes;
  int level = GetInt16(a, kLevel);
  // These two are ASSERTs because the level picks the table row: a level outside 1 to 11 would
  // read beyond the array. They leave this function, not the calling test.
  ASSERT_GE(level, 1);
  ASSERT_LE(level, 11);
  const LevelBounds& row = kLevelBounds[level - 1];
  ExpectIn(GetInt16(a, kPoolMax), row.pool_max, "PoolMax");
  // The pool's upper end is the maximum drawn for this very record, not the row's bound. With a
  // maximum of 20 a pool of 21 is wrong, even where the row allows 30.
  ExpectIn(GetInt16(a, kPool), {1, GetInt16(a, kPoolMax)}, "Pool");
  int weapon = GetInt16(a, kWeaponNumber);
  int armour = GetInt16(a, kArmourNumber);
  ExpectIn(weapon, row.item, "WeaponNumber");
  ExpectIn(armour, row.item, "ArmourNumber");
  // Number and name must belong together, unlike after digits 5 and 7, which change the number and
  // keep the name.
  EXPECT_EQ(GetText(a, kWeaponName), kWeaponNames[weapon - 1]);
  EXPECT_EQ(GetText(a, kArmourName), kArmourNames[armour - 1]);
  ExpectIn(GetInt32(a, kExperience), row.experience, "Experience");
  ExpectIn(GetInt16(a, kDefense), row.defense, "Defense");
  ExpectIn(GetInt16(a, kStrength), row.strength, "Strength");
  ExpectIn(GetInt32(a, kMoney), row.money, "Money");
  ExpectIn(GetInt16(a, kWord121), row.word121, "Word121");
  ExpectIn(GetInt16(a, kWord156), row.word156, "Word156");
  for (Int8Field f : {kByte214, kByte215, kByte216}) {
    ExpectIn(GetInt8(a, f), row.group_a, "group A");
  }
  for (Int8Field f : {kByte217, kByte218, kByte219}) {
    ExpectIn(GetInt8(a, f), row.group_b, "group B");
  }
  // These three ranges are the same at every level, so they are not in the table.
  ExpectIn(GetInt16(a, kWord210), {0, 3}, "Word210");
  ExpectIn(GetInt16(a, kWord227), {1, 10}, "Word227");
  ExpectIn(GetInt16(a, kWord166), {1, 15}, "Word166");
  // From here on the values are fixed ones, the same for every level and every draw.
  EXPECT_EQ(GetInt16(a, kWord103), 5);
  EXPECT_EQ(GetInt32(a, kLong113), 0);
  EXPECT_EQ(GetInt16(a, kDragonMarkA), 0);
  EXPECT_EQ(GetInt16(a, kWord125), 5);
  EXPECT_EQ(GetInt8(a, kByte163), 5);
  EXPECT_EQ(GetInt16(a, kWord229), 0);
  EXPECT_EQ(GetInt8(a, kByte231), 1);
  EXPECT_EQ(GetInt8(a, kByte232), 5);
  EXPECT_EQ(GetInt16(a, kWord180), 0);
  // Everything else: the bytes the re-roll never writes.
  PlayerRecord expected = after;
  // The expected record starts as the result itself, and the regions that must not change are then
  // filled from the old record. A stray write in one of them makes the two differ, while drawn
  // fields compare equal to themselves and are covered by the range checks above.
  auto copy = [&](int offset, int size) {
    std::copy_n(before.Bytes.begin() + offset, size,
                expected.Bytes.begin() + offset);
  };
  copy(0, 72);                      // Name, RealName
  copy(74, 4);                      // unknown
  // A text field is a length byte and room for 20 characters, and a shorter text leaves the old
  // bytes behind it. For "Stick", length 5, the bytes 88 to 102 must still be the old ones.
  copy(83 + a[82], 20 - a[82]);     // behind WeaponName's length
  copy(105, 4);                     // unknown
  copy(129, 2);                     // PlayDayStamp
  // The same for the armour, with its length byte at 131. The length is the new one, read from the
  // record after the roll.
  copy(132 + a[131], 20 - a[131]);  // behind ArmourName's length
  // The re-roll clears DragonMarkA, checked above, but leaves DragonMarkB as it was.
  copy(154, 2);                     // DragonMarkB, Byte155
  copy(162, 1);                     // Sex
  copy(164, 2);                     // unknown
  copy(168, 12);                    // unknown
  copy(182, 28);                    // unknown
  // A re-roll does not take away dragon kills.
  copy(212, 2);                     // DragonKills
  copy(220, 7);                     // unknown
  copy(233, 3);                     // unknown
  EXPECT_EQ(RecordBytes(after), RecordBytes(expected));
}

// Twelve moments give twelve seeds, so several rows and draws are tried while each run stays
// repeatable. The expected values are ranges, since the draws themselves are not written down
// here.
TEST(NightlyPenalty, RerollStaysWithinItsLevelsRowAndRepeatsAtTheSameTime) {
  std::string first_roll;
  for (int second = 0; second < 12; ++second) {
    char when[32];
    // The hundredths change along with the second, 00, 37, 74, 11 and so on, so the seeds differ
    // in both parts.
    snprintf(when, sizeof when, "2026-03-07 13:45:%02d.%02d", second,
             second * 37 % 100);
    SCOPED_TRACE(when);
    NightlyDirs d;
    d.WriteConfig({.penalties = "9"});
    PlayerRecord p = PenaltyVictim();
    d.WritePlayers({p});
    d.WriteEntries({MakeEntry("Gus", "Gus Real", 1, 49)});
    ProgramResult r = RunVigilorn(d.system, when);
    // A failed run leaves no re-rolled record to check, so the test stops here.
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto after = ReadBytes(d.Lord("PLAYER.DAT"));
    // Guards the copy below: Bytes has room for one record, and a longer file would be written
    // past its end.
    ASSERT_EQ(after.size(), size_t{kPlayerRecordSize});
    PlayerRecord rolled;
    std::copy(after.begin(), after.end(), rolled.Bytes.begin());
    ExpectRerollOf(p, rolled);
    EXPECT_EQ(ReadBytes(d.Lord("Mail0.DAT")),
              PenaltyMail({"`$      Your level and stats have all been "
                           "randomly changed!"},
                          false));
    if (second == 0) {
      first_roll = after;
      // The same moment seeds the same draws.
      d.WritePlayers({p});
      // The first night changed both files and left the count at 8. Player and entry have to be
      // put back, or the second run would find nothing to penalize.
      d.WriteEntries({MakeEntry("Gus", "Gus Real", 1, 49)});
      ASSERT_EQ(RunVigilorn(d.system, when).exit_code, 0);
      EXPECT_EQ(ReadBytes(d.Lord("PLAYER.DAT")), first_roll);
    }
  }
}

// News texts are compared to the last blank and capital. A story has one wording when it comes
// first and another when one stands before it, and both follow the player's sex.
TEST(NightlyNews, StoriesInBothWordingsWithTheEntrysName) {
  // The entry keeps the name the player had when it was made; the news
  // tells of him by that one.
  const std::string n = "Old Gus";
  struct Case {
    std::string digits;
    // 5 is the value that gives "she"; 0 gives "he".
    uint8_t sex;
    std::vector<std::string> stories;
  };
  // In "34" the defense story comes second and becomes "And, on top of that". Digits 5 and 7 have
  // no story: in "358" the armour story follows the strength story directly, and in "478" the
  // defense story.
  const Case cases[] = {
      {"1",
       5,
       {"`0" + n +
        " `2has mysteriously forgotten everything she's learned!  Apparently "
        "the enormous power of being at level 12 was too much, and  she "
        "wasn't able to handle it!"}},
      {"1",
       0,
       {"`0" + n +
        " `2has mysteriously forgotten everything he's learned!  Apparently "
        "the enormous power of being at level 12 was too much, and  he "
        "wasn't able to handle it!"}},
      {"2",
       5,
       {"`2It appears that `0" + n +
        " `2had an incredibly bad dream about killing the dragon, last "
        "night.  She awakened later to find herself asleep in the Dragon's "
        "lair, right next to the body of the dead Dragon!  Apparently that "
        "much power causes bad dreams!"}},
      {"2",
       0,
       {"`2It appears that `0" + n +
        " `2had an incredibly bad dream about killing the dragon, last "
        "night.  he awakened later to find himself asleep in the Dragon's "
        "lair, right next to the body of the dead Dragon!  Apparently that "
        "much power causes bad dreams!"}},
      {"4",
       5,
       {"`0" + n +
        " `2can't seem to defend herself as well!  Apparently that much "
        "power is just too painful!"}},
      {"4",
       0,
       {"`0" + n +
        " `2can't seem to defend himself as well!  Apparently that much "
        "power is just too painful!"}},
      {"34",
       5,
       {"`2It seems that `0" + n +
            " `2woke up this morning, considerably weaker!  Apparently that "
            "much power isn't good for the muscles!",
        "`2And, on top of that, she can't seem to defend herself as well!  "
        "That much power just brings on bad results!"}},
      {"34",
       0,
       {"`2It seems that `0" + n +
            " `2woke up this morning, considerably weaker!  Apparently that "
            "much power isn't good for the muscles!",
        "`2And, on top of that, he can't seem to defend himself as well!  "
        "That much power just brings on bad results!"}},
      {"6",
       5,
       {"`2Have `@Demons `2hit our village, also, now??  `0" + n +
        "`2's weapon mystically changed!  The `@Demons `2must be attracted "
        "to that much power!"}},
      {"46",
       0,
       {"`0" + n +
            " `2can't seem to defend himself as well!  Apparently that much "
            "power is just too painful!",
        "`2Not to mention that he seems to be haunted by `@Demons`2, now!  "
        "His weapon mystically changed!  The `@Demons `2must be attracted to "
        "that much power!"}},
      {"8",
       0,
       {"`2Have `6Sprites `2hit our village, also, now??  `0" + n +
        "`2's armour mystically changed!  The `6Sprites `2must be attracted "
        "to that much power!"}},
      {"358",
       5,
       {"`2It seems that `0" + n +
            " `2woke up this morning, considerably weaker!  Apparently that "
            "much power isn't good for the muscles!",
        "`2Not to mention that she seems to be haunted by `6Sprites`2, now!  "
        "Her armour mystically changed!  The `6Sprites `2must be attracted "
        "to that much power!"}},
      {"478",
       0,
       {"`0" + n +
            " `2can't seem to defend himself as well!  Apparently that much "
            "power is just too painful!",
        "`2Not to mention that he seems to be haunted by `6Sprites`2, now!  "
        "His armour mystically changed!  The `6Sprites `2must be attracted "
        "to that much power!"}},
      {"9",
       5,
       {"`2It appears that `0" + n +
        " `2had just a little bit TOO much power.  It has mystically drained "
        "ALL of her powers, and changed all of her stats and equipment!"}},
      {"9",
       0,
       {"`2It appears that `0" + n +
        " `2had just a little bit TOO much power.  It has mystically drained "
        "ALL of his powers, and changed all of his stats and equipment!"}},
      // No story, but the news file is opened (and so made) all the same.
      {"57", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits + (c.sex == 5 ? " she" : " he"));
    NightlyDirs d;
    d.WriteConfig({.penalties = c.digits});
    // The player's Name and the entry's Name differ on purpose. A story with "New Gus" in it would
    // show that the wrong one was used.
    d.WritePlayers(
        {MakePlayer("New Gus", "Gus Real", 12, 20000000, 50, c.sex)});
    d.WriteEntries({MakeEntry(n, "Gus Real", 1, 49)});
    // The news file already has a line, which must survive: stories are added behind it.
    WriteBytes(d.Lord("LOGNOW.TXT"), "`2Earlier news\r\n");
    RunOk(d);
    std::string news = "`2Earlier news\r\n";
    for (const auto& story : c.stories) news += NewsEntry(story);
    EXPECT_EQ(ReadBytes(d.Lord("LOGNOW.TXT")), news);
  }
}

TEST(NightlyNews, StoryLongerThanATextIsCutAt255Characters) {
  // The dream story with a name of twenty characters comes to 262
  // characters; like every text it holds 255, so its end is lost.
  const std::string n = "Gustavus the Grand20";
  // Built from the uncut wording, so that the cut is made in the test and can be seen.
  const std::string full =
      "`2It appears that `0" + n +
      " `2had an incredibly bad dream about killing the dragon, last "
      "night.  he awakened later to find himself asleep in the Dragon's "
      "lair, right next to the body of the dead Dragon!  Apparently that "
      "much power causes bad dreams!";
  // Keeps the test meaningful: with a text of 255 characters or fewer, substr would cut nothing
  // and the comparison would prove nothing about the limit.
  ASSERT_EQ(full.size(), 262u);
  NightlyDirs d;
  d.WriteConfig({.penalties = "2"});
  d.WritePlayers({MakePlayer(n, "Gus Real", 12, 20000000, 50)});
  d.WriteEntries({MakeEntry(n, "Gus Real", 1, 49)});
  RunOk(d);
  // 262 - 255 = 7 characters are lost, the final "dreams!". The limit applies to the story, before
  // NewsEntry puts it into its file form.
  EXPECT_EQ(ReadBytes(d.Lord("LOGNOW.TXT")), NewsEntry(full.substr(0, 255)));
}

TEST(NightlyNews, NoNewsWithoutMaintBatButTheMailAllTheSame) {
  NightlyDirs d;
  // The test directory comes with a MAINT.BAT, which is why the other news tests get their news.
  // Without it the news file must not even be created.
  unlink(d.Lord("MAINT.BAT").c_str());
  d.WriteConfig({.penalties = "3"});
  d.WritePlayers({MakePlayer("Gus", "Gus Real", 12, 20000000, 50)});
  d.WriteEntries({MakeEntry("Gus", "Gus Real", 1, 49)});
  RunOk(d);
  EXPECT_FALSE(PathExists(d.Lord("LOGNOW.TXT")));
  EXPECT_EQ(
      ReadBytes(d.Lord("Mail0.DAT")),
      PenaltyMail({"`$      You have had your strength decreased"}, true));
}

// A MAINT.BAT that is there but cannot be read (here a directory of that
// name) still marks a LORD that runs daily maintenance: the news is written,
// and the problem is told once.
TEST(NightlyNews, UnreadableMaintBatIsToldAndTheNewsWritten) {
  NightlyDirs d;
  // The file has to go first, since a directory cannot be made under a name that is taken.
  unlink(d.Lord("MAINT.BAT").c_str());
  MakeDir(d.Lord("MAINT.BAT"));
  // Two digits with a story each, so there are two occasions to complain. Stderr is compared
  // whole, and a second copy of the message would fail.
  d.WriteConfig({.penalties = "34"});
  d.WritePlayers({MakePlayer("Gus", "Gus Real", 12, 20000000, 50)});
  d.WriteEntries({MakeEntry("Gus", "Gus Real", 1, 49)});
  // The problem is told on stderr although the exit code stays 0, so RunOk does not fit.
  ProgramResult r = RunVigilorn(d.system);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "vigilorn: Could not read " + d.Lord("MAINT.BAT") +
                       ": Is a directory (DOS error 5). LORD's maintenance "
                       "cannot run it; the news is written all the same.\n");
  EXPECT_EQ(ReadBytes(d.Lord("LOGNOW.TXT")),
            NewsEntry("`2It seems that `0Gus `2woke up this morning, "
                      "considerably weaker!  Apparently that much power "
                      "isn't good for the muscles!") +
                NewsEntry("`2And, on top of that, he can't seem to defend "
                          "himself as well!  That much power just brings on "
                          "bad results!"));
}

// Unlike the "57" case above, no news file is there beforehand, so this shows that the run itself
// creates it.
TEST(NightlyNews, NewsWithoutStoryCreatesAnEmptyNewsFile) {
  NightlyDirs d;
  d.WriteConfig({.penalties = "5"});
  d.WritePlayers({MakePlayer("Gus", "Gus Real", 12, 20000000, 50)});
  d.WriteEntries({MakeEntry("Gus", "Gus Real", 1, 49)});
  RunOk(d);
  bool exists = false;
  // The flag is asked for along with the text, so that an empty result stands for a file that is
  // there and empty.
  EXPECT_EQ(ReadBytes(d.Lord("LOGNOW.TXT"), &exists), "");
  EXPECT_TRUE(exists);
}

// A Name is the player's own text: with line ends in it, it would forge a
// news line every player reads. Each control character is written as "?";
// LORD's colour codes stay.
TEST(NightlyNews, ControlCharactersOfANameAreWrittenAsQuestionMarks) {
  // Twenty characters, all PLAYER.DAT holds of a Name.
  const std::string evil =
      std::string("`0Ev\r\n`.  Forged\x1b\x7f\a") + std::string(1, '\0');
  // Two lines make up the name because a string built from a literal ends at the first NUL; the
  // last character has to be added separately. This check catches a miscount that would leave the
  // name too short or too long for its field.
  ASSERT_EQ(evil.size(), 20u);
  // One "?" for each control character, so the length stays 20: CR and LF give the first two; ESC,
  // DEL, BEL and NUL the last four. The backquote codes pass through unchanged.
  const std::string shown = "`0Ev??`.  Forged????";
  struct Case {
    const char* what;
    int16_t days_left;
    uint8_t tried;
    std::string log;
  };
  // Count and attempt flag pick the kind of night: 5 is a warning at 4, 1 without an attempt a
  // penalty, 1 with an attempt the grace period. Each writes the name to the log by its own
  // wording.
  const Case cases[] = {
      {"warning", 5, 0, WarnLogEntry(0, shown, 4)},
      {"penalty", 1, 0, PenaltyLogEntry(0, shown)},
      {"grace", 1, 1, GraceLogEntry(0, shown)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NightlyDirs d;
    d.WriteConfig({.penalties = "3"});
    PlayerRecord p = MakePlayer(evil, "Gus Real", 12, 20000000, 50);
    d.WritePlayers({p});
    // The entry gets the same name, because the log takes it from the player and the news takes it
    // from the entry. Both ways have to be covered.
    d.WriteEntries({MakeEntry(evil, "Gus Real", c.days_left, 49, c.tried, 0)});
    RunOk(d);
    EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")), c.log);
    bool news = false;
    std::string lognow = ReadBytes(d.Lord("LOGNOW.TXT"), &news);
    // This is the penalty case, the one of the three that writes news. A warning or a grace period
    // must not create the news file.
    if (c.days_left == 1 && c.tried == 0) {
      EXPECT_EQ(lognow, NewsEntry("`2It seems that `0" + shown +
                                  " `2woke up this morning, considerably "
                                  "weaker!  Apparently that much power isn't "
                                  "good for the muscles!"));
    } else {
      EXPECT_FALSE(news);
    }
  }
}

}  // namespace
