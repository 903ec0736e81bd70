// Which entries the editor shows, and the searches that keep FirstVisible
// and LastVisible on shown entries.
#pragma once

#include "editor/editor_state.h"

// An entry is hidden when its Name is exactly "X" (an inactive entry) or its
// DaysLeft is 8 or more (not being warned; 0 and below are shown).
bool IsHiddenEntry(const WarnEntry& entry);

// From FirstVisible forwards to the first shown entry; RecordCount when
// there is none.
void FindFirstVisible(EditorState& state);

// From LastVisible backwards to the last shown entry, stopping at 0 (entry
// 0 itself is not examined when the search comes down to it); then makes it
// current.
void FindLastVisible(EditorState& state);
