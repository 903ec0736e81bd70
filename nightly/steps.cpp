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
  bool player_changed = Night.player.bytes != Night.player_before.bytes;
  JournalStep step;
  step.EntryIndex = static_cast<int32_t>(Night.entry_index);
  step.EntryAfter = Night.entry;
  step.PlayerPath = Night.player_host_path;
  if (player_changed) {
    step.PlayerIndex = Night.player_index;
    step.EntryBefore = Night.entry_before;
    step.PlayerBefore = Night.player_before;
    step.PlayerAfter = Night.player;
  }
  if (DryRun()) {
    // Nothing reaches the disk; the kept copies still change, so the rest
    // of the night runs as a real one would.
    if (player_changed) TallyPlayerRecord(Night.player_index);
    TallyEntry(Night.entry_index,
               Night.entry_index >= Night.warn_list.count_at_start);
    if (player_changed) SavePlayer(Night.player_index);
    SaveWarning(Night.entry_index);
    Night.player_before = Night.player;
    Night.entry_before = Night.entry;
    return;
  }
  AppendJournalStep(Night.journal, step);
  if (player_changed) SavePlayer(Night.player_index);
  SaveWarning(Night.entry_index);
  MarkJournalStepDone(Night.journal, step.EntryIndex);
  Night.player_before = Night.player;
  Night.entry_before = Night.entry;
  if (++Night.steps_since_checkpoint >= kStepsPerCheckpoint) {
    SyncChangedFiles();
    ClearJournal(Night.journal);
    Night.steps_since_checkpoint = 0;
  }
}

void EndSteps() {
  if (!Night.journal.Open) return;
  SyncChangedFiles();
  RemoveJournal(Night.journal);
  Night.steps_since_checkpoint = 0;
}
