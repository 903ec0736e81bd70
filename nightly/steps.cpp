// The nightly run's steps: planned into the redo log, or, in a dry run,
// kept in memory so the rest of the night runs as a real one would.
#include "nightly/steps.h"

#include "nightly/dry_run.h"
#include "nightly/nightly_state.h"
#include "nightly/player_file.h"
#include "nightly/redo.h"
#include "nightly/warn_list.h"

void CommitStep() {
  if (!DryRun()) {
    PlanStep();
    return;
  }
  bool player_changed = Night.Player.Bytes != Night.PlayerBefore.Bytes;
  // Nothing reaches the disk; the kept copies still change.
  TallyStep(player_changed, Night.EntryIndex >= Night.WarnList.CountAtStart);
  if (player_changed) SavePlayer(Night.PlayerIndex);
  SaveWarning(Night.EntryIndex);
  Night.PlayerBefore = Night.Player;
  Night.EntryBefore = Night.Entry;
}

void EndSteps() {
  if (!DryRun()) CommitAndApplyNight();
}
