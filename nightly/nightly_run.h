// The nightly run: start-up, the scan of PLAYER.DAT, the steps for one
// selected player, and the end of the run.
#pragma once

struct NightlyState;

// The title block: three lines of lettering, the title line, blank lines.
void ShowTitle();

// Tests that PLAYER.DAT exists; when it does not, tells the sysop, logs it
// and marks the run as stopped (processed count -1). True when it exists.
bool CheckPlayerFile(NightlyState& night);

// Walks PLAYER.DAT and hands every player above the threshold to
// ProcessPlayer.
void ScanPlayers(NightlyState& night);

// Warning-list bookkeeping, countdown, warning, grace or penalty for the
// player in hand (night.Hand).
void ProcessPlayer(NightlyState& night);

// The whole run, from the lock and the test for CONFIG.DAT to the closing of
// the log; with dry_run, the same night with nothing written and a summary
// of what would have been (none for a night that cannot run). Returns the
// exit code: 0 when the night was run, 1 when it could not be (no or
// unreadable CONFIG.DAT, no usable PLAYER.DAT, line 2 not a number, the
// lock held); a failed read of VIGILORN.DAT, or a failed write of it, of
// PLAYER.DAT or of the journal, ends the program from the run-time error
// report.
int RunNightly(bool dry_run = false);
