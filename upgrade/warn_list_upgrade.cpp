// Converts the earlier warning list to today's form, looking up each entry's
// RealName in LORD's player file.
#include "upgrade/warn_list_upgrade.h"

#include <algorithm>

#include "lib/console.h"
#include "lib/player_record.h"
#include "lib/record_fields.h"
#include "lib/warn_entry.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "upgrade/old_warn_entry.h"

bool IsOldWarnList() {
  RecordFile list;
  CheckIo(
      RecOpen(list, kWarnFileName, kOldWarnEntrySize, RecordMode::kReadOnly),
      "IsOldWarnList", kWarnFileName);
  long entries = 0;
  long fragment = 0;
  CheckIo(RecCount(list, entries, &fragment), "IsOldWarnList", kWarnFileName);
  CheckIo(RecClose(list), "IsOldWarnList", kWarnFileName);
  return fragment == 0;
}

bool FindPlayerRealName(const std::string& player_file, const std::string& name,
                        std::string& real_name) {
  RecordFile players;
  CheckIo(
      RecOpen(players, player_file, kPlayerRecordSize, RecordMode::kReadOnly),
      "FindPlayerRealName", player_file);
  long records = 0;
  CheckIo(RecCount(players, records, nullptr), "FindPlayerRealName",
          player_file);
  PlayerRecord player;
  bool found = false;
  long read = 0;
  do {
    CheckIo(RecRead(players, player.bytes.data()), "FindPlayerRealName",
            player_file);
    ++read;
    found = GetText(player.bytes, kPlayerName) == name;
  } while (!found && read < records);
  CheckIo(RecClose(players), "FindPlayerRealName", player_file);
  if (found) real_name = GetText(player.bytes, kPlayerRealName);
  return found;
}

// Line 1 of CONFIG.DAT: LORD's directory.
static std::string ReadLordPath() {
  TextFile config;
  CheckIo(TextOpen(config, "CONFIG.DAT", TextMode::kRead), "ReadLordPath",
          "CONFIG.DAT");
  std::string lord_path;
  CheckIo(TextReadLine(config, lord_path), "ReadLordPath", "CONFIG.DAT");
  CheckIo(TextClose(config), "ReadLordPath", "CONFIG.DAT");
  return lord_path;
}

int ConvertWarnList(std::string& lord_path) {
  ConClearScreen();
  DualClassWrite("Now Updating VIGILORN.DAT.", 12, 9);

  RecordFile old_list;
  CheckIo(RecOpen(old_list, kWarnFileName, kOldWarnEntrySize,
                  RecordMode::kReadOnly),
          "ConvertWarnList", kWarnFileName);
  long old_entries = 0;
  CheckIo(RecCount(old_list, old_entries, nullptr), "ConvertWarnList",
          kWarnFileName);
  lord_path = ReadLordPath();
  const std::string player_file = lord_path + "\\Player.dat";

  // The new list is made only once an entry is kept, and it replaces the old
  // one by a rename, so until then VIGILORN.DAT is the old list, whole.
  RecordFile new_list;
  bool new_list_made = false;
  int kept = 0;
  for (long i = 0; i < old_entries; ++i) {
    DualClassWrite(".", 12, 9);
    OldWarnEntry old_entry;
    CheckIo(RecRead(old_list, old_entry.bytes.data()), "ConvertWarnList",
            kWarnFileName);
    const std::string name = GetText(old_entry.bytes, kOldWarnName);
    std::string real_name;
    if (!FindPlayerRealName(player_file, name, real_name)) continue;

    WarnEntry entry;
    PutText(entry.bytes, kWarnName, name);
    std::copy_n(old_entry.bytes.begin() + kOldWarnFieldsOffset,
                kOldWarnFieldsSize, entry.bytes.begin() + kOldWarnFieldsOffset);
    PutText(entry.bytes, kWarnRealName, real_name);
    if (!new_list_made) {
      CheckIo(RecOpen(new_list, kNewWarnFileName, kWarnEntrySize,
                      RecordMode::kCreate),
              "ConvertWarnList", kNewWarnFileName);
      new_list_made = true;
    }
    CheckIo(RecWrite(new_list, entry.bytes.data()), "ConvertWarnList",
            kNewWarnFileName);
    ++kept;
  }
  CheckIo(RecClose(old_list), "ConvertWarnList", kWarnFileName);

  // With no entry kept the new list is empty, and VIGILORN.DAT becomes so.
  if (!new_list_made) {
    CheckIo(RecOpen(new_list, kNewWarnFileName, kWarnEntrySize,
                    RecordMode::kCreate),
            "ConvertWarnList", kNewWarnFileName);
  }
  CheckIo(RecClose(new_list), "ConvertWarnList", kNewWarnFileName);
  CheckIo(FileRenameOver(kNewWarnFileName, kWarnFileName), "ConvertWarnList",
          kWarnFileName);
  return kept;
}
