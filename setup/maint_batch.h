// The system's block in LORD's MAINT.BAT: added after a save with the
// maintenance option on, removed after a save with it off.
#pragma once

struct ConfigSettings;

// Brings LORD's MAINT.BAT in line with settings.RunInMaintenance. Without a
// MAINT.BAT it does nothing. A failure is the run-time error; MAINT.BAT is
// never missing, not even for a moment.
void UpdateMaintBatch(ConfigSettings& settings);

// Removes what a vglsetup stopped in the middle of an edit of MAINT.BAT
// left in LORD's directory: the removal's T$E$M$P$ and the temporary of
// the block's append. Needs LordPath, so it runs once the settings are
// loaded. A failure is the run-time error.
void ClearStaleBatchTemps(ConfigSettings& settings);
