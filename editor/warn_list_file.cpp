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
              "OpenWarnList");
  int64_t records = 0;
  CheckListIo(RecCount(state.File, records, nullptr), "OpenWarnList");
  EndIfWarnListTooLong(records);
  state.RecordCount = static_cast<int32_t>(records);
}

void ReadEntry(EditorState& state, int32_t index) {
  CheckListIo(RecSeek(state.File, index), "ReadEntry");
  CheckListIo(RecRead(state.File, state.Entry.Bytes.data()), "ReadEntry");
}

void SaveEntry(EditorState& state) {
  CheckListIo(RecSeek(state.File, state.CurrentIndex), "SaveEntry");
  CheckListIo(RecWrite(state.File, state.Entry.Bytes.data()), "SaveEntry");
  // The sysop takes a change shown as made: it must survive a power cut.
  CheckListIo(RecSync(state.File), "SaveEntry");
}

void RemoveEntryRecord(EditorState& state, int32_t index) {
  // The list is rewritten whole and put in the old one's place in one step:
  // moving the entries up one by one and cutting the file at the end would
  // leave an entry twice over when the editor is stopped on the way.
  std::vector<uint8_t> bytes;
  CheckListIo(RecReadAll(state.File, bytes), "RemoveEntryRecord");
  const size_t from = static_cast<size_t>(index) * kWarnEntrySize;
  const long records = static_cast<long>(bytes.size() / kWarnEntrySize);
  // Whatever follows the entry moves up, a trailing fragment that is no
  // entry (the sysop's bytes) included, which so stays behind the new last
  // entry.
  bytes.erase(bytes.begin() + static_cast<long>(from),
              bytes.begin() + static_cast<long>(from + kWarnEntrySize));
  // The handle lets the old file go first (Windows replaces no file that
  // is open); the editor goes on with the new one.
  CheckListIo(RecClose(state.File), "RemoveEntryRecord");
  CheckListIo(
      FileReplace(kWarnFileName,
                  std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                   bytes.size())),
      "RemoveEntryRecord");
  CheckListIo(RecOpen(state.File, kWarnFileName, kWarnEntrySize,
                      RecordMode::kReadWrite),
              "RemoveEntryRecord");
  state.RecordCount = static_cast<int32_t>(records - 1);
}

void ClearStaleReplaceTemp() {
  CheckListIo(FileClearReplaceTemp(kWarnFileName), "ClearStaleReplaceTemp");
}

void DeleteWarnFile(EditorState& state) {
  CheckListIo(RecClose(state.File), "DeleteWarnFile");
  CheckListIo(FileDelete(kWarnFileName), "DeleteWarnFile");
  state.RecordCount = 0;
}

// The error report keeps the routine's old name, CloseWarnList.
void CloseEditorList(EditorState& state) {
  if (RecIsOpen(state.File)) CheckListIo(RecClose(state.File), "CloseWarnList");
}
