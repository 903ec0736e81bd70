// LORD's MAINT.BAT as the scan for the system's block and the setup
// program's update of it read it. The input: the program directory (one
// line), a byte whose low bit turns the maintenance option on, and the
// batch file.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lib/maint_block.h"
#include "lib/text.h"
#include "setup/config_settings.h"
#include "setup/maint_batch.h"

namespace {

constexpr char kCtrlZ = 26;

// The directory as the setup program keeps it: one line, upper-cased.
std::string ProgramDir(const std::string& part) {
  std::string dir;
  for (char c : part) {
    if (c != '\r' && c != '\n' && c != kCtrlZ && c != '\0') dir += c;
  }
  return CutText(UpperCase(dir));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshScratchDir();
  QuietConsole();
  std::vector<std::string> parts = SplitInput(data, size, 3);
  const std::string& batch = parts[2];
  FUZZ_CHECK(WriteHostFile("MAINT.BAT", batch));

  ConfigSettings settings;
  settings.LordPath = ".";
  settings.ProgramDir = ProgramDir(parts[0]);
  bool on = !parts[1].empty() && (parts[1][0] & 1) != 0;
  settings.RunInMaintenance = on ? "Y" : "N";
  const std::string key = MaintKeyLine(settings.ProgramDir);

  MaintScan before = ScanMaintBatch("MAINT.BAT", key);
  FUZZ_CHECK(before.Error == 0);
  FUZZ_CHECK(before.AtEnd || before.KeyLineNumber >= 1);
  const bool stopped =
      StoppedAsAProgramStops([&] { UpdateMaintBatch(settings); });
  const std::string after = ReadHostFile("MAINT.BAT");
  // An update that stopped left MAINT.BAT as it was.
  if (stopped) {
    FUZZ_CHECK(after == batch);
    return 0;
  }
  MaintScan now = ScanMaintBatch("MAINT.BAT", key);
  FUZZ_CHECK(now.Error == 0);

  if (on) {
    // The block is there now, unless a Ctrl-Z before the last 128 bytes
    // hides what was added behind it.
    size_t z = batch.find(kCtrlZ);
    if (z == std::string::npos || batch.size() - z <= 128) {
      FUZZ_CHECK(!now.AtEnd);
    }
    if (!before.AtEnd) FUZZ_CHECK(after == batch);
  } else {
    // Taking the block out drops lines in one piece and copies the rest
    // byte for byte.
    FUZZ_CHECK(after.size() <= batch.size());
    size_t prefix = 0;
    while (prefix < after.size() && after[prefix] == batch[prefix]) ++prefix;
    FUZZ_CHECK(batch.ends_with(after.substr(prefix)));
    if (before.AtEnd) FUZZ_CHECK(after == batch);
  }
  return 0;
}
