// The upgrade installer's run: the directory check, the warning list, the
// new lines of CONFIG.DAT, the block in MAINT.BAT, and the closing screen.
#include "upgrade/installer.h"

#include <algorithm>
#include <string_view>

#include "lib/console.h"
#include "lib/maint_block.h"
#include "lib/text.h"
#include "lib/warn_entry.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "upgrade/warn_list_upgrade.h"

static std::string MaintBatchName(const Installer& installer) {
  return installer.lord_path + "\\MAINT.BAT";
}

bool ExtendConfig(Installer& installer) {
  ConClearScreen();
  DualClassWrite("Now Updating CONFIG.DAT.", 11, 9);
  TextFile config;
  CheckIo(TextOpen(config, "CONFIG.DAT", TextMode::kAppend), "ExtendConfig",
          "CONFIG.DAT");
  DualClassWrite(".", 11, 9);
  CheckIo(TextWriteLine(config, "N"), "ExtendConfig", "CONFIG.DAT");
  DualClassWrite(".", 11, 9);
  CheckIo(TextWriteLine(config, "Y"), "ExtendConfig", "CONFIG.DAT");
  DualClassWriteLn(".", 11, 9);

  const bool has_batch = FileExists(MaintBatchName(installer));
  if (has_batch) {
    installer.program_dir = AskProgramDir();
    CheckIo(TextWriteLine(config, installer.program_dir), "ExtendConfig",
            "CONFIG.DAT");
  }
  CheckIo(TextClose(config), "ExtendConfig", "CONFIG.DAT");
  return has_batch;
}

std::string AskProgramDir() {
  ClassWrite("Enter The Path To VIGILORN.EXE --> ", 10);
  std::string answer = LineInput("", 80);
  if (!answer.empty() && answer.back() == '\\') answer.pop_back();
  return UpperCase(answer);
}

void AddMaintBlock(const Installer& installer) {
  const std::string batch_name = MaintBatchName(installer);
  MaintScan scan =
      ScanMaintBatch(batch_name, MaintKeyLine(installer.program_dir));
  CheckIo(scan.error, "AddMaintBlock", batch_name);
  // A key line with more lines after it is taken as the block already in
  // place; one in last place cannot be a whole block, so the block follows.
  if (!scan.at_end) return;
  CheckIo(
      AppendMaintBlock(batch_name, installer.program_dir, installer.lord_path),
      "AddMaintBlock", batch_name);
}

static void ShowInstalled() {
  ConClearScreen();
  BandWriteLn("Vigilorn 3.0 Is Now Installed.", 13);
  BandWriteLn("Run VGLSETUP.EXE To See The New Options!", 10);
  ConEndLine();
}

int RunInstaller() {
  if (!FileExists(kWarnFileName) || !FileExists("CONFIG.DAT")) {
    LetterClassWriteLn("This MUST Be Run From Your Vigilorn Directory!", 13);
    return 0;
  }
  // A list already in today's form would be read as 262-byte entries and
  // mostly lost; its size gives it away, and then nothing is touched.
  if (!IsOldWarnList()) {
    LetterClassWriteLn("VIGILORN.DAT Is Not An Earlier Version's Warning List!",
                       12);
    LetterClassWriteLn(
        "Its Size Is Not A Whole Number Of 262-Byte Entries; Nothing Was "
        "Changed.",
        12);
    return 1;
  }
  Installer installer;
  ConvertWarnList(installer.lord_path);
  if (!ExtendConfig(installer)) return 0;
  AddMaintBlock(installer);
  ShowInstalled();
  return 0;
}
