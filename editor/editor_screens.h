// The editor's screens: the banner, the not-found screen, the no-entries
// message and one entry with its choices.
#pragma once

#include "editor/editor_state.h"

// Clears the screen and writes the lettering and the title line.
void ShowEditorBanner();

// Shown when VIGILORN.DAT or CONFIG.DAT is missing; waits for Enter.
void ShowNotFoundScreen();

// Shown when no entry is shown; waits for Enter.
void ShowNoEntriesMessage();

// The entry in state.Entry: its five fields, the choices (Advance and
// Decline only where there is an entry to go to) and the prompt.
void ShowEntry(const EditorState& state);
