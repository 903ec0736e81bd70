// The settings menu, drawn anew from settings every time it is shown.
#include "setup/settings_menu.h"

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

// An empty selection is not set, and shows as "N".
std::string SelectionShown(ConfigSettings& settings, int number) {
  const std::string& value = PenaltySelection(settings, number);
  return value.empty() ? "N" : value;
}

// One row of the menu: its letter, label, value as shown, and colour.
struct MenuRow {
  char Letter;
  std::string Label;
  std::string Value;
  int Colour;
};

// The menu's rows for settings as they stand. Without MAINT.BAT this LORD
// cannot run Vigilorn from its maintenance, nor where MAINT.BAT could not
// change back to LORD's directory, and the option shows as off.
std::vector<MenuRow> MenuRows(ConfigSettings& settings) {
  bool maint = LordHasMaintBatch(settings);
  std::string run_in_maint =
      maint && LordDirForBlock(settings.LordPath) == LordDirIs::kReachable
          ? settings.RunInMaintenance
          : "N";
  std::vector<MenuRow> rows = {
      {'A', "Path to LORD:", PathAsStored(settings.LordPath), 11},
      {'B', "Your Name:", settings.SysopName, 9},
      {'C', "BBS Name:", settings.BbsName, 1},
      {'D', "7-Day Grace Period:", settings.GracePeriod, 10},
      {'E', "Exp. Before VGL Takes Effect:", settings.WarnThreshold, 15},
  };
  for (int number = 1; number <= kPenaltySelections; ++number) {
    const Penalty& penalty = PenaltyOfSelection(number);
    rows.push_back({penalty.MenuLetter, penalty.MenuLabel,
                    SelectionShown(settings, number), penalty.MenuColour});
  }
  rows.push_back(
      {'O', "Penalize Below Level 7:", settings.PenalizeLowLevels, 11});
  rows.push_back({'P', "Run VGL In LORD'S Maintenance",
                  maint ? run_in_maint : "Only In LORD 3.55+", 9});
  rows.push_back({'T', "Path To Vigilorn",
                  run_in_maint == "Y" ? settings.ProgramDir : "Not Needed", 1});
  return rows;
}

void ShowMenu(ConfigSettings& settings) {
  // The option is switched off here, before T and any save look at it:
  // without MAINT.BAT, and for a LORD directory that the block could not
  // change back to (option P tells why).
  if (!LordHasMaintBatch(settings) ||
      LordDirForBlock(settings.LordPath) != LordDirIs::kReachable) {
    settings.RunInMaintenance = std::string("N");
  }
  ConClearScreen();
  BandWriteLn("These are your current settings: ", 13);
  ConEndLine();
  for (const MenuRow& row : MenuRows(settings)) {
    ShowMenuRow(row.Letter, row.Label, row.Value, row.Colour);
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
  if (const Penalty* penalty = PenaltyOfMenuLetter(key)) {
    AskPenalty(settings, penalty->Selection, true);
    return;
  }
  switch (key) {
    case 'A':
      AskLordPath(settings);
      break;
    case 'B':
      AskSysopName(settings);
      break;
    case 'C':
      AskBbsName(settings);
      break;
    case 'D':
      AskGracePeriod(settings);
      break;
    case 'E':
      AskWarnThreshold(settings);
      break;
    case 'O':
      AskPenalizeLowLevels(settings);
      break;
    case 'P':
      AskRunInMaintenance(settings, true);
      break;
    case 'T':
      AskProgramDir(settings);
      break;
    default:
      break;
  }
}

// The letters of the rows, then save and abort.
std::string MenuKeys() {
  std::string keys = "ABCDE";
  for (int number = 1; number <= kPenaltySelections; ++number)
    keys += PenaltyOfSelection(number).MenuLetter;
  return keys + "OPTQS";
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
  for (const MenuRow& row : MenuRows(settings)) {
    std::string label = row.Label;
    if (label.back() != ':') label += ':';
    text += label + " ";
    for (char c : row.Value) text += Cp437ToUtf8(static_cast<uint8_t>(c));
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
