// CONFIG.DAT, the system's settings file, as the setup program loads and
// saves it. A DOS text file in the current directory, one setting a line:
//
// Line Content
//    1 LordPath, upper-cased, no trailing backslash
//    2 the penalty digits (BuildPenaltyDigits)
//    3 BbsName
//    4 SysopName
//    5 GracePeriod, "Y" or "N"
//    6 ReservedLine, "0" when empty
//    7 WarnThreshold, as typed
//    8 PenalizeLowLevels, "Y" or "N"
//    9 "Y"         only when RunInMaintenance is "Y"
//   10 ProgramDir  only with line 9
#pragma once

constexpr const char* kConfigFileName = "CONFIG.DAT";

// Fills Settings from CONFIG.DAT. A file that ends early still loads: what
// is missing stays empty. A failing open or read is the run-time error.
void LoadConfig();

// Writes CONFIG.DAT whole from Settings, replacing the old file in one step
// (a failure leaves the old file as it was), then brings MAINT.BAT in line
// (UpdateMaintBatch). A failure is the run-time error.
void SaveConfig();

// Removes the temporary of SaveConfig's replace that a vglsetup stopped in
// the middle of a save left behind. A failure is the run-time error.
void ClearStaleConfigTemp();
