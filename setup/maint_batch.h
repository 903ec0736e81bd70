// The system's block in LORD's MAINT.BAT: added after a save with the
// maintenance option on, removed after a save with it off.
#pragma once

// Brings LORD's MAINT.BAT in line with Settings.RunInMaintenance. Without a
// MAINT.BAT it does nothing. A failure is the run-time error; MAINT.BAT is
// never missing, not even for a moment.
void UpdateMaintBatch();
