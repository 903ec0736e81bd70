// The editor's reads, writes and removals on the open VIGILORN.DAT.
#include "editor/warn_list_file.h"

#include <string>
#include <string_view>
#include <vector>

#include "lib/unreadable_file.h"
#include "platform/errors.h"

namespace {

// Every operation here is on VIGILORN.DAT.
void CheckListIo(int error, const char* routine) {
  CheckIo(error, routine, kWarnFileName);
}

}  // namespace

void OpenWarnList(EditorState& state) {
  CheckListIo(RecOpen(state.File, kWarnFileName, kWarnEntrySize,
                      RecordMode::kReadWrite),
              kEditorListOpen);
  int64_t records = 0;
  CheckListIo(RecCount(state.File, records, nullptr), kEditorListOpen);
  EndIfWarnListTooLong(records);
  state.RecordCount = static_cast<int32_t>(records);
}

void ReadEntry(EditorState& state, int32_t index) {
  CheckListIo(RecSeek(state.File, index), kEditorEntryRead);
  CheckListIo(RecRead(state.File, state.Entry.Bytes.data()), kEditorEntryRead);
}

void SaveEntry(EditorState& state) {
  CheckListIo(RecSeek(state.File, state.CurrentIndex), kEditorEntrySave);
  CheckListIo(RecWrite(state.File, state.Entry.Bytes.data()), kEditorEntrySave);
  // The sysop takes a change shown as made: it must survive a power cut.
  CheckListIo(RecSync(state.File), kEditorEntrySave);
}

void RemoveEntryRecord(EditorState& state, int32_t index) {
  // The list is rewritten whole and put in the old one's place in one step:
  // moving the entries up one by one and cutting the file at the end would
  // leave an entry twice over when the editor is stopped on the way.
  std::vector<uint8_t> bytes;
  CheckListIo(RecReadAll(state.File, bytes), kEditorEntryRemove);
  const size_t from = static_cast<size_t>(index) * kWarnEntrySize;
  const long records = static_cast<long>(bytes.size() / kWarnEntrySize);
  // Whatever follows the entry moves up, a trailing fragment that is no
  // entry (the sysop's bytes) included, which so stays behind the new last
  // entry.
  bytes.erase(bytes.begin() + static_cast<long>(from),
              bytes.begin() + static_cast<long>(from + kWarnEntrySize));
  // The handle lets the old file go first (Windows replaces no file that
  // is open); the editor goes on with the new one.
  CheckListIo(RecClose(state.File), kEditorEntryRemove);
  CheckListIo(
      FileReplace(kWarnFileName,
                  std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                   bytes.size())),
      kEditorEntryRemove);
  CheckListIo(RecOpen(state.File, kWarnFileName, kWarnEntrySize,
                      RecordMode::kReadWrite),
              kEditorEntryRemove);
  state.RecordCount = static_cast<int32_t>(records - 1);
}

void ClearStaleReplaceTemp() {
  CheckListIo(FileClearReplaceTemp(kWarnFileName), kEditorTempClear);
}

void DeleteWarnFile(EditorState& state) {
  CheckListIo(RecClose(state.File), kEditorListDelete);
  CheckListIo(FileDelete(kWarnFileName), kEditorListDelete);
  state.RecordCount = 0;
}

void CloseEditorList(EditorState& state) {
  if (RecIsOpen(state.File))
    CheckListIo(RecClose(state.File), kEditorListClose);
}
