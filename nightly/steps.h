// A player's countdown step: in a real run it goes to the night's redo log
// (nightly/redo.h), and the files change from there once the whole night is
// planned; a dry run keeps it in memory.
#pragma once

// The step of the player in hand: Night.Entry at Night.EntryIndex and, when
// it differs from Night.PlayerBefore, Night.Player at Night.PlayerIndex.
void CommitStep();

// At the end of the scan: commits the night and changes the files.
void EndSteps();
