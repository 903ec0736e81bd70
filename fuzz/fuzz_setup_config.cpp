// CONFIG.DAT as the setup program loads it, and its save: whatever a file
// holds, the settings saved from it load as they were saved, and saving
// them again writes the same bytes.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "lib/file_exists.h"
#include "lib/text.h"
#include "setup/config_file.h"
#include "setup/config_settings.h"

namespace {

bool Same(ConfigSettings a, ConfigSettings b) {
  for (int number = 1; number <= kPenaltySelections; ++number) {
    if (PenaltySelection(a, number) != PenaltySelection(b, number)) {
      return false;
    }
  }
  return a.LordPath == b.LordPath && a.BbsName == b.BbsName &&
         a.SysopName == b.SysopName && a.GracePeriod == b.GracePeriod &&
         a.ReservedLine == b.ReservedLine &&
         a.WarnThreshold == b.WarnThreshold &&
         a.PenalizeLowLevels == b.PenalizeLowLevels &&
         a.RunInMaintenance == b.RunInMaintenance &&
         a.ProgramDir == b.ProgramDir;
}

ConfigSettings Load() {
  ConfigSettings settings;
  LoadConfig(settings);
  return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshScratchDir();
  QuietConsole();
  FUZZ_CHECK(WriteHostFile(
      "CONFIG.DAT", std::string(reinterpret_cast<const char*>(data), size)));
  ConfigSettings loaded = Load();
  for (const std::string* text :
       {&loaded.LordPath, &loaded.BbsName, &loaded.SysopName,
        &loaded.ReservedLine, &loaded.WarnThreshold, &loaded.ProgramDir}) {
    FUZZ_CHECK(text->size() <= kMaxText);
  }
  for (const std::string* flag :
       {&loaded.GracePeriod, &loaded.PenalizeLowLevels,
        &loaded.RunInMaintenance}) {
    FUZZ_CHECK(flag->size() <= 1);
  }
  for (int number = 1; number <= kPenaltySelections; ++number) {
    const std::string& selection = PenaltySelection(loaded, number);
    FUZZ_CHECK(selection.empty() || selection == "Y" || selection == "N");
  }

  // A save also brings LORD's MAINT.BAT in line; the LORD directory comes
  // from the input, so a save runs only where no MAINT.BAT can be touched.
  if (FileExists(loaded.LordPath + "\\MAINT.BAT")) return 0;
  SaveConfig(loaded);
  std::string first_save = ReadHostFile("CONFIG.DAT");
  ConfigSettings saved = Load();
  SaveConfig(saved);
  FUZZ_CHECK(ReadHostFile("CONFIG.DAT") == first_save);
  FUZZ_CHECK(Same(Load(), saved));
  FUZZ_CHECK(saved.LordPath == PathAsStored(loaded.LordPath));
  FUZZ_CHECK(saved.BbsName == loaded.BbsName);
  FUZZ_CHECK(saved.WarnThreshold == loaded.WarnThreshold);
  return 0;
}
