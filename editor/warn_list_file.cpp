// The editor's reads, writes and removals on the open VIGILORN.DAT.
#include "editor/warn_list_file.h"

#include <array>
#include <string>

#include "platform/errors.h"

namespace {

// Every operation here is on VIGILORN.DAT.
void Check(int error, const char* routine) {
  CheckIo(error, routine, kWarnFileName);
}

}  // namespace

void OpenWarnList(EditorState& state) {
  Check(RecOpen(state.File, kWarnFileName, kWarnEntrySize,
                RecordMode::kReadWrite),
        "OpenWarnList");
  long records = 0;
  Check(RecCount(state.File, records, nullptr), "OpenWarnList");
  state.RecordCount = static_cast<int32_t>(records);
}

void ReadEntry(EditorState& state, int32_t index) {
  Check(RecSeek(state.File, index), "ReadEntry");
  Check(RecRead(state.File, state.Entry.bytes.data()), "ReadEntry");
}

void SaveEntry(EditorState& state) {
  Check(RecSeek(state.File, state.CurrentIndex), "SaveEntry");
  Check(RecWrite(state.File, state.Entry.bytes.data()), "SaveEntry");
}

void RemoveEntryRecord(EditorState& state, int32_t index) {
  long records = 0;
  long fragment_size = 0;
  Check(RecCount(state.File, records, &fragment_size), "RemoveEntryRecord");

  // The fragment is no entry, but it is the sysop's bytes: it is read before
  // the entries move and put back behind the new last one. A handle with
  // one-byte records reaches it at byte positions.
  RecordFile bytes;
  std::string fragment;
  if (fragment_size > 0) {
    Check(RecOpen(bytes, kWarnFileName, 1, RecordMode::kReadWrite),
          "RemoveEntryRecord");
    Check(RecSeek(bytes, records * kWarnEntrySize), "RemoveEntryRecord");
    for (long i = 0; i < fragment_size; ++i) {
      uint8_t byte = 0;
      Check(RecRead(bytes, &byte), "RemoveEntryRecord");
      fragment.push_back(static_cast<char>(byte));
    }
  }

  std::array<uint8_t, kWarnEntrySize> moved{};
  for (long i = index; i + 1 < records; ++i) {
    Check(RecSeek(state.File, i + 1), "RemoveEntryRecord");
    Check(RecRead(state.File, moved.data()), "RemoveEntryRecord");
    Check(RecSeek(state.File, i), "RemoveEntryRecord");
    Check(RecWrite(state.File, moved.data()), "RemoveEntryRecord");
  }

  if (fragment_size > 0) {
    Check(RecSeek(bytes, (records - 1) * kWarnEntrySize), "RemoveEntryRecord");
    for (char c : fragment) {
      auto byte = static_cast<uint8_t>(c);
      Check(RecWrite(bytes, &byte), "RemoveEntryRecord");
    }
    Check(RecTruncate(bytes), "RemoveEntryRecord");
    Check(RecClose(bytes), "RemoveEntryRecord");
  } else {
    Check(RecSeek(state.File, records - 1), "RemoveEntryRecord");
    Check(RecTruncate(state.File), "RemoveEntryRecord");
  }
  state.RecordCount = static_cast<int32_t>(records - 1);
}

void DeleteWarnFile(EditorState& state) {
  Check(RecClose(state.File), "DeleteWarnFile");
  Check(FileDelete(kWarnFileName), "DeleteWarnFile");
  state.RecordCount = 0;
}

void CloseWarnList(EditorState& state) {
  if (state.File.fd >= 0) Check(RecClose(state.File), "CloseWarnList");
}
