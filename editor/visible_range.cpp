// Searches for the first and the last shown entry of the warning list.
#include "editor/visible_range.h"

#include "editor/warn_list_file.h"

bool IsHiddenEntry(const WarnEntry& entry) {
  return GetText(entry.Bytes, kWarnName) == "X" ||
         GetInt16(entry.Bytes, kDaysLeft) >= 8;
}

void FindFirstVisible(EditorState& state) {
  while (state.FirstVisible < state.RecordCount) {
    ReadEntry(state, state.FirstVisible);
    if (!IsHiddenEntry(state.Entry)) break;
    ++state.FirstVisible;
  }
}

void FindLastVisible(EditorState& state) {
  // Entry 0 is not read when the search comes down to it: by then the only
  // entry that can still be shown is entry 0, and FirstVisible (which is
  // RecordCount when nothing is shown) settles whether it is.
  while (state.LastVisible > 0) {
    ReadEntry(state, state.LastVisible);
    if (!IsHiddenEntry(state.Entry)) break;
    --state.LastVisible;
  }
  state.CurrentIndex = state.LastVisible;
}
