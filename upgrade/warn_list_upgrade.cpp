// Converts the earlier warning list to today's form, looking up each entry's
// RealName in LORD's player file.
#include "upgrade/warn_list_upgrade.h"

#include <algorithm>
#include <map>
#include <span>
#include <vector>

#include "lib/config_lines.h"
#include "lib/console.h"
#include "lib/player_record.h"
#include "lib/record_fields.h"
#include "lib/warn_entry.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/problem_lines.h"
#include "platform/terminal.h"
#include "upgrade/old_warn_entry.h"

bool IsOldWarnList() {
  RecordFile list;
  CheckIo(
      RecOpen(list, kWarnFileName, kOldWarnEntrySize, RecordMode::kReadOnly),
      kOldListTest, kWarnFileName);
  int64_t entries = 0;
  int64_t fragment = 0;
  CheckIo(RecCount(list, entries, &fragment), kOldListTest, kWarnFileName);
  CheckIo(RecClose(list), kOldListTest, kWarnFileName);
  return fragment == 0;
}

bool IsCurrentWarnList(const std::string& lord_path) {
  RecordFile list;
  std::vector<uint8_t> bytes;
  CheckIo(RecOpen(list, kWarnFileName, kWarnEntrySize, RecordMode::kReadOnly),
          kCurrentListTest, kWarnFileName);
  CheckIo(RecReadAll(list, bytes), kCurrentListTest, kWarnFileName);
  CheckIo(RecClose(list), kCurrentListTest, kWarnFileName);
  if (bytes.empty() || bytes.size() % kWarnEntrySize != 0) return false;

  // Read only here: the conversion that may follow reports a player file
  // that cannot be read.
  RecordFile players;
  std::vector<uint8_t> records;
  if (RecOpen(players, lord_path + "\\Player.dat", kPlayerRecordSize,
              RecordMode::kReadOnly) != kDosOk) {
    return false;
  }
  const int read = RecReadAll(players, records);
  RecClose(players);
  if (read != kDosOk) return false;
  std::map<std::string, std::string> real_names;  // the first of each Name
  for (size_t at = 0; at + kPlayerRecordSize <= records.size();
       at += kPlayerRecordSize) {
    std::span<const uint8_t> player(records.data() + at, kPlayerRecordSize);
    real_names.emplace(GetText(player, kPlayerName),
                       GetText(player, kPlayerRealName));
  }
  for (size_t at = 0; at < bytes.size(); at += kWarnEntrySize) {
    std::span<const uint8_t> entry(bytes.data() + at, kWarnEntrySize);
    auto found = real_names.find(GetText(entry, kWarnName));
    if (found != real_names.end() &&
        found->second == GetText(entry, kWarnRealName)) {
      return true;
    }
  }
  return false;
}

// An old installation's LORD path often names LORD as DOS saw it: the
// run-time error alone would not say what to change.
static void TellPlayerFileMissing(const std::string& player_file) {
  const std::string lord = player_file.substr(0, player_file.rfind('\\'));
  const std::string where =
      "LORD's directory " + lord + " (line 1 of " + kConfigFileName + ")";
  const std::string after = " and run vglinst again; " +
                            std::string(kWarnFileName) +
                            " is still in its old form";
  if (DriveLetterMeansNothing(lord)) {
    TellProblem(where +
                " is a DOS path, which names nothing on this system: put "
                "LORD's directory there as a host path (like /srv/bbs/lord)" +
                after);
  } else {
    TellProblem("PLAYER.DAT not found in " + where +
                ": put LORD's directory there" + after);
  }
}

bool FindPlayerRealName(const std::string& player_file, const std::string& name,
                        std::string& real_name) {
  RecordFile players;
  const int opened =
      RecOpen(players, player_file, kPlayerRecordSize, RecordMode::kReadOnly);
  if (opened == kDosFileNotFound || opened == kDosPathNotFound) {
    TellPlayerFileMissing(player_file);
  }
  CheckIo(opened, kRealNameLookup, player_file);
  int64_t records = 0;
  CheckIo(RecCount(players, records, nullptr), kRealNameLookup, player_file);
  PlayerRecord player;
  bool found = false;
  int64_t read = 0;
  do {
    CheckIo(RecRead(players, player.Bytes.data()), kRealNameLookup,
            player_file);
    ++read;
    found = GetText(player.Bytes, kPlayerName) == name;
  } while (!found && read < records);
  CheckIo(RecClose(players), kRealNameLookup, player_file);
  if (found) real_name = GetText(player.Bytes, kPlayerRealName);
  return found;
}

std::string BuildNewWarnList(const std::string& lord_path) {
  ConClearScreen();
  DualClassWrite("Now Updating VIGILORN.DAT.", 12, 9);

  RecordFile old_list;
  CheckIo(RecOpen(old_list, kWarnFileName, kOldWarnEntrySize,
                  RecordMode::kReadOnly),
          kNewListBuild, kWarnFileName);
  int64_t old_entries = 0;
  CheckIo(RecCount(old_list, old_entries, nullptr), kNewListBuild,
          kWarnFileName);
  const std::string player_file = lord_path + "\\Player.dat";

  // The new list is only gathered here; nothing is written until the
  // installer's last step, so a failure on the way changes no file.
  std::string new_list;
  for (int64_t i = 0; i < old_entries; ++i) {
    DualClassWrite(".", 12, 9);
    OldWarnEntry old_entry;
    CheckIo(RecRead(old_list, old_entry.Bytes.data()), kNewListBuild,
            kWarnFileName);
    const std::string name = GetText(old_entry.Bytes, kOldWarnName);
    std::string real_name;
    if (!FindPlayerRealName(player_file, name, real_name)) continue;

    WarnEntry entry;
    PutText(entry.Bytes, kWarnName, name);
    std::copy_n(old_entry.Bytes.begin() + kOldWarnFieldsOffset,
                kOldWarnFieldsSize, entry.Bytes.begin() + kOldWarnFieldsOffset);
    PutText(entry.Bytes, kWarnRealName, real_name);
    new_list.append(entry.Bytes.begin(), entry.Bytes.end());
  }
  CheckIo(RecClose(old_list), kNewListBuild, kWarnFileName);
  return new_list;
}

// Takes away the temporary after a failed replace; the failure's own host
// reason is what gets reported, not one of this clean-up.
static void RemoveNewWarnFile() {
  const int failure = LastHostError();
  if (FileProbe(kNewWarnFileName) != kDosFileNotFound) {
    FileDelete(kNewWarnFileName);
  }
  SetLastHostError(failure);
}

void ReplaceWarnList(const std::string& new_list) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(new_list.data());
  // With no entry kept the new list is empty, and VIGILORN.DAT becomes so.
  RecordFile file;
  int rc = RecOpen(file, kNewWarnFileName, kWarnEntrySize, RecordMode::kCreate);
  for (size_t at = 0; rc == kDosOk && at < new_list.size();
       at += kWarnEntrySize) {
    rc = RecWrite(file, bytes + at);
  }
  const int closed = RecClose(file);
  if (rc == kDosOk) rc = closed;
  if (rc != kDosOk) {
    RemoveNewWarnFile();
    CheckIo(rc, kWarnListReplace, kNewWarnFileName);
  }
  // The rename is the change: until it the old list is there whole.
  rc = FileRenameOver(kNewWarnFileName, kWarnFileName);
  if (rc != kDosOk) {
    RemoveNewWarnFile();
    CheckIo(rc, kWarnListReplace, kWarnFileName);
  }
}

void ClearNewWarnFile() {
  const int rc = FileProbe(kNewWarnFileName);
  if (rc == kDosFileNotFound || rc == kDosPathNotFound) return;
  CheckIo(FileDelete(kNewWarnFileName), kNewListClear, kNewWarnFileName);
}
