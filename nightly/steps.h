// A player's countdown step reaches the disk as one change: the journal
// first (synced), then the player record (when the step changed it) and the
// entry, then the journal's done mark. Every 64 steps, and at the end of the
// run, both files are synced and the journal emptied; a run that ends well
// leaves no journal.
#pragma once

// Writes the step of the player in hand: Night.Entry at Night.EntryIndex
// and, when it differs from Night.PlayerBefore, Night.Player at
// Night.PlayerIndex.
void CommitStep();

// Syncs both files and removes the journal, at the end of the run.
void EndSteps();
