// The warning-list editor's main routine: one entry per screen, edits stored
// at once at the entry's record, deletes that close the gap in the file.
#include "editor/edit_warn_list.h"

#include <string>
#include <string_view>

#include "editor/editor_screens.h"
#include "editor/visible_range.h"
#include "editor/warn_list_file.h"
#include "lib/config_lines.h"
#include "lib/console.h"
#include "lib/file_exists.h"
#include "lib/flag.h"
#include "lib/input.h"
#include "lib/unreadable_file.h"
#include "platform/files.h"
#include "platform/problems.h"
#include "platform/terminal.h"

namespace {

// A and B: the name or the real name, edited on a screen of its own.
void EditText(EditorState& state, const char* label, TextField field) {
  ConClearScreen();
  ShowEditorBanner();
  ClassWrite(label, 13);
  PutText(state.Entry.Bytes, field,
          LineInput(GetText(state.Entry.Bytes, field), 80));
}

void EditDaysLeft(EditorState& state) {
  ConClearScreen();
  ShowEditorBanner();
  ClassWriteLn("Please Note:  Any Value Above 7 Will Effectively", 15);
  ClassWriteLn("              Remove The User From The Data File.", 15);
  ConEndLine();
  ClassWrite("Days Before Being Penalized: ", 13);
  int32_t days = NumberInput(GetInt16(state.Entry.Bytes, kDaysLeft));
  // The field holds 16 bits: a larger number keeps its low 16 bits.
  PutInt16(state.Entry.Bytes, kDaysLeft,
           static_cast<int16_t>(static_cast<uint16_t>(days & 0xFFFF)));
}

// After Y to "Are You Sure": the only shown entry ends the editor, any other
// one leaves the next entry to show.
void ConfirmedDelete(EditorState& state) {
  if (state.LastVisible != state.FirstVisible) {
    DeleteEntry(state);
    return;
  }
  if (state.RecordCount == 1) {
    DeleteWarnFile(state);
  } else {
    RemoveEntryRecord(state, state.CurrentIndex);
  }
  state.LastKey = kEscKey;
}

// The entry screen's key: a command letter (either case), < or >, or ESC.
// The arrow keys, which come as 0 and their PC scan code, step as < and >
// do: Left and Up back, Right and Down on; any other such key is no
// command.
uint8_t GetEntryKey() {
  constexpr uint8_t kUp = 72, kLeft = 75, kRight = 77, kDown = 80;
  for (;;) {
    uint8_t key = GetKeyFrom(std::string_view("ABCDEX><\x1B\0", 10));
    if (key != 0) return key;
    switch (ConReadKey()) {
      case kLeft:
      case kUp:
        return '<';
      case kRight:
      case kDown:
        return '>';
      default:
        break;
    }
  }
}

// One pass of the entry loop: show the current entry, or step over it when
// it is hidden, then handle one key.
void RunEntryPass(EditorState& state) {
  ConClearScreen();
  ShowEditorBanner();
  if (state.CurrentIndex >= state.RecordCount) {
    ShowNoEntriesMessage();
    state.LastKey = kEscKey;
    return;
  }
  ReadEntry(state, state.CurrentIndex);
  if (IsHiddenEntry(state.Entry)) {
    if (state.MovingBack) {
      --state.CurrentIndex;
      if (state.CurrentIndex < state.FirstVisible) state.LastKey = kEscKey;
    } else if (state.CurrentIndex < state.LastVisible) {
      ++state.CurrentIndex;
    } else {
      state.LastKey = kEscKey;
    }
    return;
  }

  state.MovingBack = false;
  ShowEntry(state);
  state.LastKey = GetEntryKey();
  switch (state.LastKey) {
    case 'A':
      EditText(state, "Player's Name: ", kWarnName);
      break;
    case 'B':
      EditText(state, "Player's Real Name: ", kWarnRealName);
      break;
    case 'C':
      EditDaysLeft(state);
      break;
    case 'D':
      PutInt8(state.Entry.Bytes, kTriedDragon,
              Toggle(GetInt8(state.Entry.Bytes, kTriedDragon)));
      break;
    case 'E':
      PutInt8(state.Entry.Bytes, kGraceGiven,
              Toggle(GetInt8(state.Entry.Bytes, kGraceGiven)));
      break;
    case 'X':
      ConEndLine();
      ClassWriteLn("Are You Sure [y/N]?", 13);
      state.LastKey = GetCommandKey("YN\r");
      if (state.LastKey == 'Y') ConfirmedDelete(state);
      return;
    case '<':
      if (state.CurrentIndex > state.FirstVisible) {
        --state.CurrentIndex;
        state.MovingBack = true;
      }
      return;
    case '>':
      if (state.CurrentIndex < state.LastVisible) ++state.CurrentIndex;
      return;
    default:  // ESC
      return;
  }

  // A to E: stored before anything else is shown, so nothing is lost later.
  SaveEntry(state);
  if (state.LastKey == 'C' && IsHiddenEntry(state.Entry)) {
    FindFirstVisible(state);
    FindLastVisible(state);
    state.CurrentIndex = state.FirstVisible;
    state.MovingBack = true;
  }
}

}  // namespace

void DeleteEntry(EditorState& state) {
  RemoveEntryRecord(state, state.CurrentIndex);
  if (state.CurrentIndex == state.LastVisible) {
    state.LastVisible = state.CurrentIndex - 1;
    FindLastVisible(state);
  } else {
    --state.LastVisible;
    FindFirstVisible(state);
  }
}

bool EditWarningList() {
  ClearStaleReplaceTemp();
  EndIfUnreadable("vgledit", kWarnFileName);
  EndIfUnreadable("vgledit", kConfigFileName);
  if (!FileExists(kWarnFileName) || !FileExists(kConfigFileName)) {
    // Told before the screen waits for Enter: input that ends there ends
    // the program, and the reason must not be lost with it.
    TellProblem(std::string(FileExists(kWarnFileName) ? kConfigFileName
                                                      : kWarnFileName) +
                " not found in " + AbsoluteHostPath(".") +
                ": start vgledit from the Vigilorn directory (or the nightly "
                "run has not made a warning list yet); nothing was changed");
    ShowNotFoundScreen();
    return false;
  }
  EditorState state;
  OpenWarnList(state);
  state.MovingBack = false;
  state.FirstVisible = 0;
  state.LastVisible = state.RecordCount - 1;
  FindFirstVisible(state);
  FindLastVisible(state);
  state.CurrentIndex = state.FirstVisible;
  do {
    RunEntryPass(state);
  } while (state.LastKey != kEscKey);
  CloseEditorList(state);
  ConClearScreen();
  return true;
}
