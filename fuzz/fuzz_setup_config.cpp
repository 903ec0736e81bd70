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
  const std::string config(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(WriteHostFile("CONFIG.DAT", config));
  ConfigSettings loaded;
  // A load that stops leaves CONFIG.DAT as it was.
  if (StoppedAsAProgramStops([&] { loaded = Load(); })) {
    FUZZ_CHECK(ReadHostFile("CONFIG.DAT") == config);
    return 0;
  }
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
  // A save that stops (at MAINT.BAT, after CONFIG.DAT) leaves CONFIG.DAT
  // as it was or whole, as the settings saved load again.
  if (StoppedAsAProgramStops([&] { SaveConfig(loaded); })) {
    const std::string now = ReadHostFile("CONFIG.DAT");
    if (now != config) {
      ConfigSettings reloaded;
      FUZZ_CHECK(!StoppedAsAProgramStops([&] { reloaded = Load(); }));
      FUZZ_CHECK(reloaded.BbsName == loaded.BbsName &&
                 reloaded.WarnThreshold == loaded.WarnThreshold);
    }
    return 0;
  }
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
