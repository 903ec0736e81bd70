// A player's countdown step: in a real run it goes to the night's redo log
// (nightly/redo.h), and the files change from there once the whole night is
// planned; a dry run only tallies it (nightly/dry_run.h).
#pragma once

struct NightlyState;

// The step of the player in hand: his Entry at EntryIndex and, when it
// differs from PlayerBefore, his Player at PlayerIndex.
void CommitStep(NightlyState& night);

// At the end of the scan: commits the night and changes the files.
void EndSteps(NightlyState& night);
