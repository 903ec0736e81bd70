// The nightly run's steps: planned into the redo log, or, in a dry run,
// kept in memory so the rest of the night runs as a real one would.
#include "nightly/steps.h"

#include "nightly/dry_run.h"
#include "nightly/nightly_state.h"
#include "nightly/player_file.h"
#include "nightly/redo.h"
#include "nightly/warn_list.h"

void CommitStep(NightlyState& night) {
  PlayerInHand& hand = night.Hand;
  if (!DryRun()) {
    PlanStep(night.Plan, night.Log, hand, night.WarnList);
    return;
  }
  bool player_changed = hand.Player.Bytes != hand.PlayerBefore.Bytes;
  // Nothing reaches the disk; the kept copies still change.
  TallyStep(hand, night.Players.Name, player_changed,
            hand.EntryIndex >= night.WarnList.CountAtStart);
  if (player_changed) SavePlayer(night.Players, hand.PlayerIndex, hand.Player);
  SaveWarning(night.WarnList, hand.EntryIndex, hand.Entry);
  hand.PlayerBefore = hand.Player;
  hand.EntryBefore = hand.Entry;
}

void EndSteps(NightlyState& night) {
  if (!DryRun()) CommitAndApplyNight(night.Plan, night.Log);
}
