// The redo's decisions as a table: the record as planned and as now, the
// entry, the marks, whether they can be believed.
#include "nightly/redo_rules.h"

#include <gtest/gtest.h>

#include "lib/record_fields.h"

namespace {

// A penalty of digits 3, 5 and 8 on a long game: three runs of fields
// (WeaponNumber; Strength; ArmourName with ArmourNumber).
NightStep PenaltyStep() {
  // Level 12 and three kills are the same before and after, so the step assigns neither. That
  // leaves both tests of IsOtherCharacter free to fire on a record changed later.
  NightStep s;
  s.RealName = "Pen Real";
  s.PlayerChanged = true;
  PlayerRecord& b = s.PlayerBefore;
  PutText(b.Bytes, kPlayerRealName, "Pen Real");
  PutInt16(b.Bytes, kLevel, 12);
  PutInt16(b.Bytes, kDragonKills, 3);
  PutInt16(b.Bytes, kWeaponNumber, 13);
  PutInt16(b.Bytes, kStrength, 5000);
  PutText(b.Bytes, kArmourName, "Belar's Mail");
  PutInt16(b.Bytes, kArmourNumber, 13);
  // The copy is taken once the record before is full, so only the fields put below differ, and
  // they alone make up the runs.
  s.PlayerAfter = b;
  PutInt16(s.PlayerAfter.Bytes, kWeaponNumber, 12);
  PutInt16(s.PlayerAfter.Bytes, kStrength, 1000);
  PutText(s.PlayerAfter.Bytes, kArmourName, "Magic Protection");
  PutInt16(s.PlayerAfter.Bytes, kArmourNumber, 12);
  PutText(s.EntryBefore.Bytes, kWarnRealName, "Pen Real");
  // One day before and eight after keep the two entries apart. EntryStateOf compares with the
  // entry after first, so equal bytes would always read as kAfter.
  PutInt16(s.EntryBefore.Bytes, kDaysLeft, 1);
  s.EntryAfter = s.EntryBefore;
  PutInt16(s.EntryAfter.Bytes, kDaysLeft, 8);
  return s;
}

TEST(RedoRules, AStepIsSetWhereTheFilesShowItUndone) {
  const NightStep step = PenaltyStep();
  // An assertion that ends the test here, since the lambda below indexes runs 0 to 2 without a
  // check.
  ASSERT_EQ(FieldRuns(step).size(), 3u);
  // Builds the record a stopped run would leave: the planned record with the listed runs already
  // as after. Whole runs are copied because a run is one write.
  auto with = [&](std::initializer_list<int> runs_after) {
    PlayerRecord r = step.PlayerBefore;
    // Makes the record as a whole equal to neither the one before nor the one after, so the cases
    // hold only if each run is compared by itself.
    PutInt32(r.Bytes, kMoney, 4242);  // LORD's, beside the step's fields
    for (int run : runs_after) {
      const FieldRun f = FieldRuns(step)[static_cast<size_t>(run)];
      std::copy_n(step.PlayerAfter.Bytes.begin() + f.Offset, f.Size,
                  r.Bytes.begin() + f.Offset);
    }
    return r;
  };
  // With run 2 the last begun and already as after, the loop in DecideStep starts at 2 and skips
  // it. The weapon number, back at 13, is never looked at and stays.
  PlayerRecord lord_bought_back = with({1, 2});  // run 0 as before
  PlayerRecord lord_other = with({});
  // 4000 is neither the 5000 before nor the 1000 after, and run 1 has no other field to tell by,
  // so RunState gives kOther.
  PutInt16(lord_other.Bytes, kStrength, 4000);
  struct Case {
    const char* what;
    PlayerRecord now;
    EntryState entry;
    int32_t begun;
    bool done, trusted;
    StepCall call;
    std::vector<int32_t> runs;
    bool entry_write;
  };
  // Killed after run 0: the mark of run 1 is the last, run 1 still holds its bytes before, so 1
  // and 2 are set. A done mark or a past entry returns before EntryWrite is worked out, hence
  // false there. Where a run cannot tell, no run is set but the entry is still written.
  const Case cases[] = {
      {"never begun",
       with({}),
       EntryState::kBefore,
       -1,
       false,
       true,
       StepCall::kApply,
       {0, 1, 2},
       true},
      {"never begun, LORD wrote a field of it",
       lord_other,
       EntryState::kBefore,
       -1,
       false,
       true,
       StepCall::kApply,
       {0, 1, 2},
       true},
      {"killed after run 0",
       with({0}),
       EntryState::kBefore,
       1,
       false,
       true,
       StepCall::kApply,
       {1, 2},
       true},
      {"killed after run 0, LORD bought the weapon back",
       lord_bought_back,
       EntryState::kBefore,
       2,
       false,
       true,
       StepCall::kApply,
       {},
       true},
      {"record written, entry not",
       with({0, 1, 2}),
       EntryState::kBefore,
       2,
       false,
       true,
       StepCall::kApply,
       {},
       true},
      {"done mark",
       with({}),
       EntryState::kBefore,
       2,
       true,
       true,
       StepCall::kDone,
       {},
       false},
      {"all written, no mark believed",
       with({0, 1, 2}),
       EntryState::kAfter,
       -1,
       false,
       false,
       StepCall::kDone,
       {},
       false},
      {"cut short, no mark believed",
       with({0}),
       EntryState::kBefore,
       -1,
       false,
       false,
       StepCall::kApply,
       {1, 2},
       true},
      {"a write lost in between",
       with({0, 2}),
       EntryState::kBefore,
       -1,
       false,
       false,
       StepCall::kApply,
       {1},
       true},
      {"LORD's value, no mark believed",
       lord_other,
       EntryState::kBefore,
       -1,
       false,
       false,
       StepCall::kCannotTell,
       {},
       true},
      {"a later night's entry",
       with({}),
       EntryState::kPast,
       -1,
       false,
       true,
       StepCall::kPastNight,
       {},
       false},
      {"a done mark not believed",
       with({}),
       EntryState::kBefore,
       2,
       true,
       false,
       StepCall::kApply,
       {0, 1, 2},
       true},
  };
  // PLAYER.DAT on a file server, the journal's marks all there: a step
  // with no mark was never begun, whatever the record shows.
  {
    // The mixed case the table below cannot express. With no begun mark the loop starts at run 0
    // and passes over runs 0 and 2, which are already as after.
    StepFacts facts;
    facts.Step = &step;
    facts.Now = with({0, 2});
    facts.Trusted = false;
    facts.MarksComplete = true;
    EXPECT_EQ(DecideStep(facts).Runs, std::vector<int32_t>{1});
    facts.Now = lord_other;  // begun, and LORD's value where a run went
    // A begun mark that is not believed sends the decision to the bytes, where run 1 is kOther.
    // Left at -1, the same record would have all three runs set.
    facts.BegunRun = 0;
    EXPECT_EQ(DecideStep(facts).Call, StepCall::kCannotTell);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StepFacts facts;
    facts.Step = &step;
    facts.Now = c.now;
    facts.Entry = c.entry;
    facts.BegunRun = c.begun;
    facts.Done = c.done;
    facts.Trusted = c.trusted;
    // Both flags go together here. Left true, the case of LORD's value with no mark believed would
    // count as never begun and give kApply with runs 0, 1 and 2.
    facts.MarksComplete = c.trusted;
    StepDecision d = DecideStep(facts);
    EXPECT_EQ(d.Call, c.call);
    EXPECT_EQ(d.Runs, c.runs);
    EXPECT_EQ(d.EntryWrite, c.entry_write);
  }
}

TEST(RedoRules, AnotherCharacterInTheSlotIsNeverPenalised) {
  const NightStep step = PenaltyStep();
  PlayerRecord fresh;  // what a new character starts with
  PutText(fresh.Bytes, kPlayerRealName, "Pen Real");
  // Level 1 against the planned 12, which the step does not assign, is enough by itself.
  PutInt16(fresh.Bytes, kLevel, 1);
  PutInt16(fresh.Bytes, kStrength, 10);
  PutInt16(fresh.Bytes, kWeaponNumber, 1);
  PutInt16(fresh.Bytes, kArmourNumber, 1);
  PlayerRecord fewer_kills = step.PlayerBefore;
  // Two kills against three, with the level still 12, so the kills alone decide.
  PutInt16(fewer_kills.Bytes, kDragonKills, 2);
  PlayerRecord played_on = step.PlayerBefore;
  PutInt32(played_on.Bytes, kMoney, 99);
  PutInt16(played_on.Bytes, kDragonKills, 4);
  EXPECT_TRUE(IsOtherCharacter(step, fresh));
  EXPECT_TRUE(IsOtherCharacter(step, fewer_kills));
  EXPECT_FALSE(IsOtherCharacter(step, played_on));
  // The step's own result must pass as the same character, or a redo after the record was written
  // would skip the entry still owed.
  EXPECT_FALSE(IsOtherCharacter(step, step.PlayerAfter));
  StepFacts facts;
  facts.Step = &step;
  facts.Now = fresh;
  EXPECT_EQ(DecideStep(facts).Call, StepCall::kOtherCharacter);
}

TEST(RedoRules, AnEntryIsPastWhenNeitherBeforeNorAfter) {
  NightStep step = PenaltyStep();
  WarnEntry later = step.EntryAfter;
  // Five days match neither the 1 before nor the 8 after.
  PutInt16(later.Bytes, kDaysLeft, 5);
  EXPECT_EQ(EntryStateOf(step, &step.EntryBefore), EntryState::kBefore);
  EXPECT_EQ(EntryStateOf(step, &step.EntryAfter), EntryState::kAfter);
  EXPECT_EQ(EntryStateOf(step, &later), EntryState::kPast);
  EXPECT_EQ(EntryStateOf(step, nullptr), EntryState::kBefore);
  // EntryStateOf goes by the bytes alone, so the flag must change none of the answers.
  step.NewEntry = true;  // made tonight, maybe by an earlier step
  EXPECT_EQ(EntryStateOf(step, &step.EntryBefore), EntryState::kBefore);
  EXPECT_EQ(EntryStateOf(step, &step.EntryAfter), EntryState::kAfter);
  EXPECT_EQ(EntryStateOf(step, &later), EntryState::kPast);
}

TEST(RedoRules, AMessageIsWrittenOnceWhereTheFilesCanTell) {
  struct Case {
    const char* what;
    MessageFacts facts;
    MessageCall call;
  };
  // Facts not set here stay false, so each case below adds just the one that should decide it.
  auto facts = [](bool trusted, bool placed) {
    MessageFacts f;
    f.Trusted = trusted;
    f.MarksComplete = trusted;
    f.Placed = placed;
    f.FileReachesPlace = true;
    return f;
  };
  MessageFacts ours = facts(true, true);
  ours.OursAtPlace = true;
  // Bytes found in the file settle it before any mark is considered, so this holds with no mark
  // believed.
  MessageFacts found = facts(false, false);
  found.Found = true;
  MessageFacts emptied = facts(true, true);
  emptied.FileReachesPlace = false;
  // Differs from the emptied case only in the later mark, which is asked before the file's length
  // and turns kCannotTell into kDone.
  MessageFacts written = emptied;
  written.Written = true;
  MessageFacts hole = facts(false, true);
  hole.HoleAtPlace = true;
  MessageFacts as_planned = facts(false, false);
  as_planned.GrownOnly = true;
  // The file on a file server, the journal's marks all there (the same
  // boot).
  MessageFacts server = facts(false, false);
  server.MarksComplete = true;
  MessageFacts server_placed = facts(false, true);
  server_placed.MarksComplete = true;
  // The later mark shows the write was made, but the server may have lost it. With no hole and no
  // proof that the file only grew, nothing is left to tell by.
  MessageFacts server_written = server_placed;
  server_written.Written = true;
  // The last case differs from the one stopped at its write on a server only in MarksComplete:
  // without it, a file reaching the place proves nothing.
  const Case cases[] = {
      {"its bytes where its mark says", ours, MessageCall::kDone},
      {"never begun, the file on a server", server, MessageCall::kAppend},
      {"stopped at its write, the file on a server", server_placed,
       MessageCall::kAppend},
      {"written, the file on a server", server_written,
       MessageCall::kCannotTell},
      {"its bytes found after LORD's", found, MessageCall::kDone},
      {"never begun", facts(true, false), MessageCall::kAppend},
      {"killed between its mark and its write", facts(true, true),
       MessageCall::kAppend},
      {"stopped at its write, the file emptied since", emptied,
       MessageCall::kCannotTell},
      {"written (a later mark), the file emptied since", written,
       MessageCall::kDone},
      {"a hole of zeros where it went", hole, MessageCall::kFillHole},
      {"lost, the file only grown since", as_planned, MessageCall::kAppend},
      {"lost or taken by LORD, no mark believed", facts(false, true),
       MessageCall::kCannotTell},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecideMessage(c.facts), c.call);
  }
}

}  // namespace
