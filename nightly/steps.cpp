// The nightly run's steps: planned into the redo log, which a dry run only
// tallies, so the rest of the night runs as a real one would.
#include "nightly/steps.h"

#include "nightly/nightly_state.h"
#include "nightly/redo.h"

void CommitStep(NightlyState& night) {
  PlanStep(night.Plan, night.Log, night.Hand, night.WarnList);
}

void EndSteps(NightlyState& night) {
  CommitAndApplyNight(night.Plan, night.Log);
}
