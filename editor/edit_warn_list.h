// The warning-list editor: start-up checks, the entry loop, edits and
// deletes, each stored in VIGILORN.DAT at once.
#pragma once

#include "editor/editor_state.h"

// Runs the whole editor in the current directory. Returns false when it was
// not started in the Vigilorn directory (the list or CONFIG.DAT missing),
// true when it ended normally; failures end the program with the run-time
// error report.
bool EditWarningList();

// Deletes the current entry when more than one entry is shown, and moves
// to the entry that follows it, or to the one before when it was the last.
void DeleteEntry(EditorState& state);
