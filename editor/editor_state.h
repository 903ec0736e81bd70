// The editor's one program-wide record: the open warning list, the range of
// shown entries, the entry on the screen and the last key.
#pragma once

#include <cstdint>

#include "lib/warn_entry.h"
#include "platform/files.h"

constexpr uint8_t kEscKey = 27;

struct EditorState {
  RecordFile File;          // VIGILORN.DAT, open from start-up to the end
  int32_t RecordCount = 0;  // whole entries in the file (a fragment is none)
  // Record indexes. The DOS editor held them in 16 bits; 32 bits keep a
  // list of more than 32767 entries from wrapping to negative positions.
  int32_t CurrentIndex = 0;  // the entry on the screen
  int32_t FirstVisible = 0;  // first shown entry (RecordCount when none)
  int32_t LastVisible = 0;   // last shown entry
  bool MovingBack = false;   // the last step went towards the start
  WarnEntry Entry;           // the record last read
  uint8_t LastKey = 0;       // the editor ends when this is ESC
};
