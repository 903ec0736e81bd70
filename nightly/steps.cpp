// The nightly run's steps, journalled so that a stop at any point leaves
// each of them either done or to be finished by the next program.
#include "nightly/steps.h"

#include "lib/night_journal.h"
#include "nightly/dry_run.h"
#include "nightly/nightly_state.h"
#include "nightly/player_file.h"
#include "nightly/warn_list.h"

namespace {

// Steps between syncs of the two files: the journal stays small, and the
// files are synced far less often than once a player.
constexpr int kStepsPerCheckpoint = 64;

void SyncChangedFiles() {
  SyncPlayerFile();
  SyncWarnList();
}

}  // namespace

void CommitStep() {
  bool player_changed = Night.Player.Bytes != Night.PlayerBefore.Bytes;
  JournalStep step;
  step.EntryIndex = static_cast<int32_t>(Night.EntryIndex);
  step.EntryAfter = Night.Entry;
  step.PlayerPath = Night.PlayerHostPath;
  if (player_changed) {
    step.PlayerIndex = Night.PlayerIndex;
    step.EntryBefore = Night.EntryBefore;
    step.PlayerBefore = Night.PlayerBefore;
    step.PlayerAfter = Night.Player;
  }
  if (DryRun()) {
    // Nothing reaches the disk; the kept copies still change, so the rest
    // of the night runs as a real one would.
    if (player_changed) TallyPlayerRecord(Night.PlayerIndex);
    TallyEntry(Night.EntryIndex,
               Night.EntryIndex >= Night.WarnList.CountAtStart);
    if (player_changed) SavePlayer(Night.PlayerIndex);
    SaveWarning(Night.EntryIndex);
    Night.PlayerBefore = Night.Player;
    Night.EntryBefore = Night.Entry;
    return;
  }
  AppendJournalStep(Night.Journal, step);
  if (player_changed) SavePlayer(Night.PlayerIndex);
  SaveWarning(Night.EntryIndex);
  MarkJournalStepDone(Night.Journal, step.EntryIndex);
  Night.PlayerBefore = Night.Player;
  Night.EntryBefore = Night.Entry;
  if (++Night.StepsSinceCheckpoint >= kStepsPerCheckpoint) {
    SyncChangedFiles();
    ClearJournal(Night.Journal);
    Night.StepsSinceCheckpoint = 0;
  }
}

void EndSteps() {
  if (!Night.Journal.Open) return;
  SyncChangedFiles();
  RemoveJournal(Night.Journal);
  Night.StepsSinceCheckpoint = 0;
}
