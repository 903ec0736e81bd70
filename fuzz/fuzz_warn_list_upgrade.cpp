// The installer's conversion of the earlier warning list: CONFIG.DAT (its
// line 1 names the LORD directory), the old 262-byte list and LORD's
// PLAYER.DAT, each from the input.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lib/player_record.h"
#include "lib/record_fields.h"
#include "lib/warn_entry.h"
#include "platform/files.h"
#include "upgrade/old_warn_entry.h"
#include "upgrade/warn_list_upgrade.h"

namespace {

// Line 1 of CONFIG.DAT as a host directory inside the scratch directory,
// or "" when it names something outside it (a root, "..") or cannot be a
// directory name here.
std::string LordDirectory(const std::string& lord_path) {
  if (lord_path.empty() || lord_path[0] == '\\' || lord_path[0] == '/') {
    return "";
  }
  std::string dir;
  size_t start = 0;
  while (start <= lord_path.size()) {
    size_t end =
        std::min(lord_path.find_first_of("\\/", start), lord_path.size());
    std::string part = lord_path.substr(start, end - start);
    if (part == "..") return "";
    for (char c : part) {
      if (static_cast<unsigned char>(c) < 32) return "";
    }
    dir += part + "/";
    start = end + 1;
  }
  return dir;
}

std::string FirstLine(const char* name) {
  TextFile file;
  std::string line;
  FUZZ_CHECK(TextOpen(file, name, TextMode::kRead) == 0);
  FUZZ_CHECK(TextReadLine(file, line) == 0);
  TextClose(file);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshScratchDir();
  QuietConsole();
  std::vector<std::string> parts = SplitInput(data, size, 3);
  const std::string& old_list = parts[1];
  std::string players = parts[2];
  FUZZ_CHECK(WriteHostFile("CONFIG.DAT", parts[0]));
  FUZZ_CHECK(WriteHostFile(kWarnFileName, old_list));
  if (!IsOldWarnList()) return 0;  // the installer leaves such a list alone

  // Every lookup reads LORD's first player record, so an earlier list with
  // entries needs a LORD with a player (the installer stops otherwise).
  size_t old_entries = old_list.size() / kOldWarnEntrySize;
  std::string lord_dir = LordDirectory(FirstLine("CONFIG.DAT"));
  if (old_entries > 0 && lord_dir.empty()) return 0;
  if (players.size() < kPlayerRecordSize) players.resize(kPlayerRecordSize);
  // A directory that cannot be made here (a part names CONFIG.DAT, say)
  // leaves LORD without a player file, as above.
  if (!lord_dir.empty() && !WriteHostFile(lord_dir + "Player.dat", players) &&
      old_entries > 0) {
    return 0;
  }

  std::string lord_path = FirstLine("CONFIG.DAT");
  std::string new_list;
  // A conversion that stops leaves the earlier list as it was.
  if (StoppedAsAProgramStops([&] { new_list = BuildNewWarnList(lord_path); })) {
    FUZZ_CHECK(ReadHostFile(kWarnFileName) == old_list);
    return 0;
  }
  FUZZ_CHECK(new_list.size() % kWarnEntrySize == 0);
  // A replace that stops leaves the earlier list or the new one, whole.
  if (StoppedAsAProgramStops([&] { ReplaceWarnList(new_list); })) {
    const std::string now = ReadHostFile(kWarnFileName);
    FUZZ_CHECK(now == old_list || now == new_list);
    return 0;
  }
  int kept = static_cast<int>(new_list.size() / kWarnEntrySize);
  FUZZ_CHECK(static_cast<size_t>(kept) <= old_entries);
  const std::string list = ReadHostFile(kWarnFileName);
  FUZZ_CHECK(list.size() == static_cast<size_t>(kept) * kWarnEntrySize);
  FUZZ_CHECK(!HostFileExists(kNewWarnFileName));

  // The kept entries are old entries in their order, each with its name
  // and its countdown bytes, and the RealName of a player of that name.
  size_t old_index = 0;
  for (int i = 0; i < kept; ++i) {
    WarnEntry entry;
    std::copy_n(list.begin() + i * kWarnEntrySize, kWarnEntrySize,
                entry.Bytes.begin());
    const std::string name = GetText(entry.Bytes, kWarnName);
    bool matched = false;
    for (; old_index < old_entries && !matched; ++old_index) {
      OldWarnEntry old_entry;
      std::copy_n(old_list.begin() + old_index * kOldWarnEntrySize,
                  kOldWarnEntrySize, old_entry.Bytes.begin());
      matched = GetText(old_entry.Bytes, kOldWarnName) == name &&
                std::equal(entry.Bytes.begin() + kOldWarnFieldsOffset,
                           entry.Bytes.begin() + kOldWarnFieldsOffset +
                               kOldWarnFieldsSize,
                           old_entry.Bytes.begin() + kOldWarnFieldsOffset);
    }
    FUZZ_CHECK(matched);
    std::string real_name;
    FUZZ_CHECK(FindPlayerRealName(lord_path + "\\Player.dat", name, real_name));
    FUZZ_CHECK(GetText(entry.Bytes, kWarnRealName) == real_name);
  }
  return 0;
}
