// The nightly run: start-up, the scan of PLAYER.DAT, the steps for one
// selected player, and the end of the run.
#pragma once

// The title block: three lines of lettering, the title line, blank lines.
void ShowTitle();

// Tests that PLAYER.DAT exists; when it does not, tells the sysop, logs it
// and marks the run as stopped (processed count -1). True when it exists.
bool CheckPlayerFile();

// Walks PLAYER.DAT and hands every player above the threshold to
// ProcessPlayer, writing the record back after each.
void ScanPlayers();

// Warning-list bookkeeping, countdown, warning, grace or penalty for the
// player in Night.player.
void ProcessPlayer();

// The whole run, from the test for CONFIG.DAT to the closing of the log.
// Returns the exit code (always 0; failures that end the run early exit from
// the run-time error report).
int RunNightly();
