// The routines that the run-time error report names: "Runtime error 5 at
// SaveWarning (VIGILORN.DAT)." Sysops read these in cron's mail and in
// MAINT.BAT's log, and scripts and tests look for them, so each text is
// written here once. A constant is named for the work whose failure it
// reports; where several steps of one piece of work can fail (a step's
// entry is looked up, read and written), they report the one routine that
// does it.
#pragma once

// ---- Every program.
// Sending the screen's output to standard output.
inline constexpr char kScreenOutput[] = "ConFlush";
// Reading the host's clock (the programs date what they write).
inline constexpr char kClockReading[] = "ReadClock";

// ---- vigilorn, the nightly run.
// Reading VIGILORN.DAT for the night's index of names and each lookup.
inline constexpr char kWarnEntryLookup[] = "FindWarnEntry";
// Writing a night's entry into VIGILORN.DAT: the check that the list can
// be written before the night is committed, and the entries the journal's
// steps put there (finding each one's place first).
inline constexpr char kWarnEntrySave[] = "SaveWarning";
// Writing a player's record back into PLAYER.DAT, and reading it again
// when a journal's step is redone.
inline constexpr char kPlayerSave[] = "SavePlayer";
// The night's journal VIGILORN.JNL: writing it and its marks, reading it
// back, syncing what it changed, and removing or putting it aside.
inline constexpr char kJournalSave[] = "SaveJournal";
// Finishing the journal an earlier version's stopped run left.
inline constexpr char kOldJournalFinish[] = "FinishStoppedRun";

// ---- vglsetup.
inline constexpr char kConfigLoad[] = "LoadConfig";
inline constexpr char kConfigSave[] = "SaveConfig";
// Removing the temporary of a CONFIG.DAT replace that a stopped run left.
inline constexpr char kConfigTempClear[] = "ClearStaleConfigTemp";
// Adding the block to MAINT.BAT or taking it out again.
inline constexpr char kMaintBatchUpdate[] = "UpdateMaintBatch";
// Removing the temporaries of a MAINT.BAT replace that a stopped run left.
inline constexpr char kBatchTempsClear[] = "ClearStaleBatchTemps";

// ---- vgledit, on the open VIGILORN.DAT.
inline constexpr char kEditorListOpen[] = "OpenWarnList";
inline constexpr char kEditorEntryRead[] = "ReadEntry";
inline constexpr char kEditorEntrySave[] = "SaveEntry";
inline constexpr char kEditorEntryRemove[] = "RemoveEntryRecord";
// Removing the temporary of a list replace that a stopped editor left.
inline constexpr char kEditorTempClear[] = "ClearStaleReplaceTemp";
inline constexpr char kEditorListDelete[] = "DeleteWarnFile";
inline constexpr char kEditorListClose[] = "CloseEditorList";

// ---- vglinst.
// The installer's start: the test that it runs in the Vigilorn directory,
// and the removal of what a stopped run left.
inline constexpr char kInstallerStart[] = "RunInstaller";
inline constexpr char kConfigLinesRead[] = "ReadConfigLines";
// Adding the installer's lines to CONFIG.DAT (MAINT.BAT is looked at
// first: whether it is there decides the lines).
inline constexpr char kConfigExtend[] = "ExtendConfig";
inline constexpr char kMaintBlockAdd[] = "AddMaintBlock";
// Telling the earlier warning list from today's.
inline constexpr char kOldListTest[] = "IsOldWarnList";
inline constexpr char kCurrentListTest[] = "IsCurrentWarnList";
// Looking up an old entry's player in LORD's PLAYER.DAT.
inline constexpr char kRealNameLookup[] = "FindPlayerRealName";
inline constexpr char kNewListBuild[] = "BuildNewWarnList";
inline constexpr char kWarnListReplace[] = "ReplaceWarnList";
// Removing the half-made new list that a stopped run left.
inline constexpr char kNewListClear[] = "ClearNewWarnFile";

// ---- vglconv.
// Reading the old settings file, for the test of its form and to convert
// it.
inline constexpr char kOldSettingsRead[] = "ReadOldSettings";
inline constexpr char kSettingsConvert[] = "ConvertSettings";
