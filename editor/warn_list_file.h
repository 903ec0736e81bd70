// The editor's operations on the open VIGILORN.DAT. Every one is checked at
// once; a failure ends the program with the run-time error report naming
// the routine and the file.
#pragma once

#include <cstdint>

#include "editor/editor_state.h"

// Opens VIGILORN.DAT for reading and writing and counts its entries.
void OpenWarnList(EditorState& state);

// Reads entry index into state.Entry.
void ReadEntry(EditorState& state, int32_t index);

// Writes state.Entry, whole, at state.CurrentIndex, and makes it reach the
// disk.
void SaveEntry(EditorState& state);

// Removes entry index: every entry behind it moves one place towards the
// start and the file is one entry shorter. A trailing fragment that is no
// entry stays, unchanged, behind the new last entry. The new list replaces
// the old one in one step (the file holds either), and state.File is
// opened again on it.
void RemoveEntryRecord(EditorState& state, int32_t index);

// Removes the temporary of that replace which an editor stopped in the
// middle of it left behind.
void ClearStaleReplaceTemp();

// Closes and deletes VIGILORN.DAT (after its only entry was deleted).
void DeleteWarnFile(EditorState& state);

// Closes VIGILORN.DAT at the editor's end.
void CloseEditorList(EditorState& state);
