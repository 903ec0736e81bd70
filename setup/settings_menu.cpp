// The settings menu, drawn anew from settings every time it is shown.
#include "setup/settings_menu.h"

#include <functional>
#include <string>
#include <vector>

#include "lib/config_lines.h"
#include "lib/console.h"
#include "lib/input.h"
#include "lib/maint_block.h"
#include "lib/penalty_digits.h"
#include "lib/text.h"
#include "lib/unreadable_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/problem_lines.h"
#include "platform/program.h"
#include "platform/terminal.h"
#include "setup/config_file.h"
#include "setup/config_settings.h"
#include "setup/questions.h"

namespace {

// Tag "<X> " plus the label padded to 33 puts every value in column 38.
constexpr size_t kLabelWidth = 33;

void ShowMenuRow(char letter, const std::string& label,
                 const std::string& value, int colour) {
  DualClassWrite(std::string("<") + letter + "> ", 13, 10);
  std::string padded = label;
  if (padded.size() < kLabelWidth) padded.resize(kLabelWidth, ' ');
  ColorWriteLn(padded + value, colour);
}

// The maintenance option as it takes effect: off without MAINT.BAT, and
// where MAINT.BAT could not change back to LORD's directory.
std::string RunInMaintenanceShown(ConfigSettings& settings) {
  return LordHasMaintBatch(settings) &&
                 LordDirForBlock(settings.LordPath) == LordDirIs::kReachable
             ? settings.RunInMaintenance
             : "N";
}

// One row of the menu: its letter, label and colour, its value as shown
// for the settings as they stand, and the question that changes it.
struct MenuRow {
  char Letter;
  const char* Label;
  int Colour;
  std::function<std::string(ConfigSettings&)> Shown;
  std::function<void(ConfigSettings&)> Ask;
};

// The row of penalty selection number, as the penalty's entry gives it. An
// empty selection is not set, and shows as "N".
MenuRow PenaltyRow(int number) {
  const Penalty& penalty = PenaltyOfSelection(number);
  return {penalty.MenuLetter, penalty.MenuLabel, penalty.MenuColour,
          [number](ConfigSettings& settings) {
            const std::string& value = PenaltySelection(settings, number);
            return value.empty() ? "N" : value;
          },
          [number](ConfigSettings& settings) {
            AskPenalty(settings, number, true);
          }};
}

// Without MAINT.BAT this LORD cannot run Vigilorn from its maintenance.
std::string MaintenanceShown(ConfigSettings& settings) {
  return LordHasMaintBatch(settings) ? RunInMaintenanceShown(settings)
                                     : "Only In LORD 3.55+";
}

// Vigilorn's directory matters only to the maintenance option.
std::string ProgramDirShown(ConfigSettings& settings) {
  return RunInMaintenanceShown(settings) == "Y" ? settings.ProgramDir
                                                : "Not Needed";
}

// The menu's rows in its order, the penalties' at their selections' places
// after E.
const std::vector<MenuRow>& MenuRows() {
  static const std::vector<MenuRow> rows = [] {
    std::vector<MenuRow> table = {
        {'A', "Path to LORD:", 11,
         [](ConfigSettings& s) { return PathAsStored(s.LordPath); },
         AskLordPath},
        {'B', "Your Name:", 9, [](ConfigSettings& s) { return s.SysopName; },
         AskSysopName},
        {'C', "BBS Name:", 1, [](ConfigSettings& s) { return s.BbsName; },
         AskBbsName},
        {'D', "7-Day Grace Period:", 10,
         [](ConfigSettings& s) { return s.GracePeriod; }, AskGracePeriod},
        {'E', "Exp. Before VGL Takes Effect:", 15,
         [](ConfigSettings& s) { return s.WarnThreshold; }, AskWarnThreshold},
    };
    for (int number = 1; number <= kPenaltySelections; ++number)
      table.push_back(PenaltyRow(number));
    table.insert(
        table.end(),
        {{'O', "Penalize Below Level 7:", 11,
          [](ConfigSettings& s) { return s.PenalizeLowLevels; },
          AskPenalizeLowLevels},
         {'P', "Run VGL In LORD'S Maintenance", 9, MaintenanceShown,
          [](ConfigSettings& s) { AskRunInMaintenance(s, true); }},
         {'T', "Path To Vigilorn", 1, ProgramDirShown, AskProgramDir}});
    return table;
  }();
  return rows;
}

void ShowMenu(ConfigSettings& settings) {
  // The option is switched off here, before T and any save look at it:
  // without MAINT.BAT, and for a LORD directory that the block could not
  // change back to (option P tells why).
  settings.RunInMaintenance = RunInMaintenanceShown(settings);
  ConClearScreen();
  BandWriteLn("These are your current settings: ", 13);
  ConEndLine();
  for (const MenuRow& row : MenuRows()) {
    ShowMenuRow(row.Letter, row.Label, row.Shown(settings), row.Colour);
  }
  ConEndLine();
  // A wrong LORD path is marked where the rows leave room: every night
  // would end at its start.
  if (!LordHasPlayerFile(settings)) {
    ClassWriteLn("There Is No PLAYER.DAT In The Path To LORD: Check Option A.",
                 14);
  }
  ColorWriteLn(
      "Press a letter to change an option, press <S> to quit and save,", 15);
  ColorWriteLn("or press <Q> to abort changes.", 15);
}

void ChangeEntry(ConfigSettings& settings, char key) {
  for (const MenuRow& row : MenuRows()) {
    if (row.Letter == key) {
      row.Ask(settings);
      return;
    }
  }
}

// The letters of the rows, then abort and save.
std::string MenuKeys() {
  std::string keys;
  for (const MenuRow& row : MenuRows()) keys += row.Letter;
  return keys + "QS";
}

bool ConfirmAbort() {
  ConEndLine();
  ClassWriteLn("Abort Changes?  Are You Sure [y/N]?", 12);
  return GetKeyFrom("YN\r") == 'Y';
}

}  // namespace

MenuExit SettingsMenu(ConfigSettings& settings) {
  for (;;) {
    ShowMenu(settings);
    // The letters include the second codes of arrows and function keys
    // (Up is 0 then 'H', Del 0 then 'S'), which must not act as commands.
    uint8_t key = GetCommandKey(MenuKeys());
    if (key == 'S') {
      if (AnyPenaltySelected(settings)) {
        SaveConfig(settings);
        return MenuExit::kSaved;
      }
      BandWriteLn("You must have at least ONE selected as Yes!", 12);
      ConEndLine();
      WaitForEnter(true);
    } else if (key == 'Q') {
      if (ConfirmAbort()) return MenuExit::kAborted;
    } else {
      ChangeEntry(settings, static_cast<char>(key));
    }
  }
}

std::string SettingsListing(ConfigSettings& settings) {
  std::string text;
  for (const MenuRow& row : MenuRows()) {
    std::string label = row.Label;
    if (label.back() != ':') label += ':';
    text += label + " ";
    for (char c : row.Shown(settings))
      text += Cp437ToUtf8(static_cast<uint8_t>(c));
    text += "\n";
  }
  return text;
}

int ShowSettings(ConfigSettings& settings) {
  // Standard output is the listing's: problems go to standard error only.
  if (!ConfigReadableForListing("start vglsetup --show in the Vigilorn "
                                "directory (or name it with -C), "
                                "or run vglsetup there first")) {
    return 1;
  }
  LoadConfig(settings);
  std::string text = SettingsListing(settings);
  return WriteStandardOutput(text) ? 0 : 1;
}
