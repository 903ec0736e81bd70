// CONFIG.DAT, the system's settings file, as the setup program loads and
// saves it: one setting a line, in the order of lib/config_lines.h; the
// penalty digits are BuildPenaltyDigits'.
#pragma once

struct ConfigSettings;

// Fills settings from CONFIG.DAT. A file that ends early still loads: what
// is missing stays empty. A failing open or read is the run-time error.
void LoadConfig(ConfigSettings& settings);

// Writes CONFIG.DAT whole from settings, replacing the old file in one step
// (a failure leaves the old file as it was), then brings MAINT.BAT in line
// (UpdateMaintBatch). A failure is the run-time error.
void SaveConfig(ConfigSettings& settings);

// Removes the temporary of SaveConfig's replace that a vglsetup stopped in
// the middle of a save left behind. A failure is the run-time error.
void ClearStaleConfigTemp();

// Returns when SaveConfig could write CONFIG.DAT here. Otherwise says on
// the screen and on standard error that the settings could not be saved in
// this directory, with the host's reason and what to do, and stops the
// program with exit code 1 before any question is asked.
void EndIfConfigCannotBeSaved();
