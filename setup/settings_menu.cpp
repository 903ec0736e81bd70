// The settings menu, drawn anew from Settings every time it is shown.
#include "setup/settings_menu.h"

#include <cstdio>
#include <string>
#include <vector>

#include "lib/config_lines.h"
#include "lib/console.h"
#include "lib/input.h"
#include "lib/text.h"
#include "lib/unreadable_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/problems.h"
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

// An empty selection is not set, and shows as "N".
std::string SelectionShown(int number) {
  const std::string& value = PenaltySelection(Settings, number);
  return value.empty() ? "N" : value;
}

// One row of the menu: its letter, label, value as shown, and colour.
struct MenuRow {
  char Letter;
  std::string Label;
  std::string Value;
  int Colour;
};

// The menu's rows for Settings as they stand. Without MAINT.BAT this LORD
// cannot run Vigilorn from its maintenance, and the option shows as off.
std::vector<MenuRow> MenuRows() {
  bool maint = LordHasMaintBatch();
  std::string run_in_maint = maint ? Settings.RunInMaintenance : "N";
  return {
      {'A', "Path to LORD:", PathAsStored(Settings.LordPath), 11},
      {'B', "Your Name:", Settings.SysopName, 9},
      {'C', "BBS Name:", Settings.BbsName, 1},
      {'D', "7-Day Grace Period:", Settings.GracePeriod, 10},
      {'E', "Exp. Before VGL Takes Effect:", Settings.WarnThreshold, 15},
      {'F', "Reset User:", SelectionShown(1), 13},
      {'G', "Force User To Kill Dragon:", SelectionShown(2), 12},
      {'H', "Randomly Set User's Stats:", SelectionShown(3), 2},
      {'I', "Decrease User's Strength:", SelectionShown(4), 14},
      {'J', "Decrease User's Defense:", SelectionShown(5), 3},
      {'K', "Decrease Weapon STRENGTH:", SelectionShown(6), 5},
      {'L', "Decrease User's Weapon:", SelectionShown(7), 7},
      {'M', "Decrease Armour STRENGTH:", SelectionShown(8), 4},
      {'N', "Decrease User's Armour:", SelectionShown(9), 8},
      {'O', "Penalize Below Level 7:", Settings.PenalizeLowLevels, 11},
      {'P', "Run VGL In LORD'S Maintenance",
       maint ? run_in_maint : "Only In LORD 3.55+", 9},
      {'T', "Path To Vigilorn",
       run_in_maint == "Y" ? Settings.ProgramDir : "Not Needed", 1},
  };
}

void ShowMenu() {
  // The option is switched off here, before T and any save look at it.
  if (!LordHasMaintBatch()) Settings.RunInMaintenance = std::string("N");
  ConClearScreen();
  BandWriteLn("These are your current settings: ", 13);
  ConEndLine();
  for (const MenuRow& row : MenuRows()) {
    ShowMenuRow(row.Letter, row.Label, row.Value, row.Colour);
  }
  ConEndLine();
  ColorWriteLn(
      "Press a letter to change an option, press <S> to quit and save,", 15);
  ColorWriteLn("or press <Q> to abort changes.", 15);
}

void ChangeEntry(char key) {
  switch (key) {
    case 'A':
      AskLordPath();
      break;
    case 'B':
      AskSysopName();
      break;
    case 'C':
      AskBbsName();
      break;
    case 'D':
      AskGracePeriod();
      break;
    case 'E':
      AskWarnThreshold();
      break;
    case 'F':
      AskResetUser();
      break;
    case 'G':
      AskForceKillDragon();
      break;
    case 'H':
      AskRandomStats();
      break;
    case 'I':
      AskDecreaseStrength(true);
      break;
    case 'J':
      AskDecreaseDefense();
      break;
    case 'K':
      AskDecreaseWeaponStrength();
      break;
    case 'L':
      AskDecreaseWeapon();
      break;
    case 'M':
      AskDecreaseArmourStrength();
      break;
    case 'N':
      AskDecreaseArmour();
      break;
    case 'O':
      AskPenalizeLowLevels();
      break;
    case 'P':
      AskRunInMaintenance(true);
      break;
    case 'T':
      AskProgramDir();
      break;
    default:
      break;
  }
}

bool ConfirmAbort() {
  ConEndLine();
  ClassWriteLn("Abort Changes?  Are You Sure [y/N]?", 12);
  return GetKeyFrom("YN\r") == 'Y';
}

}  // namespace

MenuExit SettingsMenu() {
  for (;;) {
    ShowMenu();
    // The letters include the second codes of arrows and function keys
    // (Up is 0 then 'H', Del 0 then 'S'), which must not act as commands.
    uint8_t key = GetCommandKey("ABCDEFGHIJKLMNOPTQS");
    if (key == 'S') {
      if (AnyPenaltySelected()) {
        SaveConfig();
        return MenuExit::kSaved;
      }
      BandWriteLn("You must have at least ONE selected as Yes!", 12);
      ConEndLine();
      WaitForEnter(true);
    } else if (key == 'Q') {
      if (ConfirmAbort()) return MenuExit::kAborted;
    } else {
      ChangeEntry(static_cast<char>(key));
    }
  }
}

std::string SettingsListing() {
  std::string text;
  for (const MenuRow& row : MenuRows()) {
    std::string label = row.Label;
    if (label.back() != ':') label += ':';
    text += label + " ";
    for (char c : row.Value) text += Cp437ToUtf8(static_cast<uint8_t>(c));
    text += "\n";
  }
  return text;
}

int ShowSettings() {
  // Standard output is the listing's: problems go to standard error only.
  if (!ConfigReadableForListing("start vglsetup --show in the Vigilorn "
                                "directory (or name it with -C), "
                                "or run vglsetup there first")) {
    return 1;
  }
  LoadConfig();
  std::string text = SettingsListing();
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
