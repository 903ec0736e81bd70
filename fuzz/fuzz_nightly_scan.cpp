// The nightly run over a fuzzed LORD: the input gives lines 2 to 8 of
// CONFIG.DAT (line 1 names the LORD directory here), a byte of choices,
// PLAYER.DAT and VIGILORN.DAT.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lib/player_record.h"
#include "lib/record_fields.h"
#include "lib/warn_entry.h"
#include "nightly/nightly_run.h"
#include "nightly/nightly_state.h"
#include "nightly/settings.h"
#include "platform/errors.h"

namespace {

constexpr const char* kPlayers = "LORD/PLAYER.DAT";

// Choices: bit 0, LORD has a MAINT.BAT (so penalties make news); bit 1,
// there is no VIGILORN.DAT yet.
constexpr int kWithMaintBatch = 1;
constexpr int kWithoutWarnList = 2;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshScratchDir();
  QuietConsole();
  std::vector<std::string> parts = SplitInput(data, size, 4);
  const std::string& players = parts[2];
  const std::string& warn_list = parts[3];
  int choices = parts[1].empty() ? 0 : static_cast<uint8_t>(parts[1][0]);
  FUZZ_CHECK(WriteHostFile("CONFIG.DAT", "LORD\r\n" + parts[0]));
  FUZZ_CHECK(WriteHostFile(kPlayers, players));
  if (choices & kWithMaintBatch)
    FUZZ_CHECK(WriteHostFile("LORD/MAINT.BAT", "@echo off\r\n"));
  if (!(choices & kWithoutWarnList))
    FUZZ_CHECK(WriteHostFile(kWarnFileName, warn_list));

  // 1 is a night that could not be run (line 2 not a number, say). A
  // failed write stops the run there; what it wrote before must keep the
  // rules below all the same.
  StoppedAsAProgramStops([] {
    const int code = RunNightly();
    FUZZ_CHECK(code == 0 || code == 1);
  });

  // PLAYER.DAT keeps its size, and only players above the threshold can
  // have changed.
  const std::string after = ReadHostFile(kPlayers);
  FUZZ_CHECK(after.size() == players.size());
  NightlySettings settings;
  ReadSettings(settings);
  std::string text;
  int32_t threshold = ThresholdFromText(settings.WarnThreshold, text);
  for (size_t at = 0; at + kPlayerRecordSize <= players.size();
       at += kPlayerRecordSize) {
    PlayerRecord player;
    std::copy_n(players.begin() + at, kPlayerRecordSize, player.Bytes.begin());
    if (!settings.PenaltyIsNumber ||
        GetInt32(player.Bytes, kExperience) <= threshold) {
      FUZZ_CHECK(after.compare(at, kPlayerRecordSize, players, at,
                               kPlayerRecordSize) == 0);
    }
  }
  FUZZ_CHECK(after.compare(after.size() - after.size() % kPlayerRecordSize,
                           std::string::npos, players,
                           players.size() - players.size() % kPlayerRecordSize,
                           std::string::npos) == 0);

  // The warning list loses no whole entry.
  if (!(choices & kWithoutWarnList)) {
    size_t entries = warn_list.size() / kWarnEntrySize;
    FUZZ_CHECK(ReadHostFile(kWarnFileName).size() >= entries * kWarnEntrySize);
  }
  return 0;
}
