// The question screens. Y/N answers are single keys, not echoed, with no
// default; text answers are edited from the current value, at most 80
// characters.
#include "setup/questions.h"

#include <string>

#include "lib/console.h"
#include "lib/file_exists.h"
#include "lib/input.h"
#include "lib/maint_block.h"
#include "lib/numbers.h"
#include "lib/program_dir.h"
#include "lib/text.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "setup/config_settings.h"

namespace {

constexpr int kMaxAnswer = 80;

constexpr const char* kProductLettering[3] = {
    R"(  \ \ / /| |/ __|| || |    / _ \ | _ \| \| |)",
    R"(   \ V / | | (_ || || |__ | (_) ||   /| .` |)",
    R"(    \_/  |_|\___||_||____| \___/ |_|_\|_|\_|)",
};
constexpr int kProductColours[3] = {1, 5, 13};

constexpr const char* kSetupLettering[4] = {
    R"(            ___  ___  _____  _   _  ___)",
    R"(           / __|| __||_   _|| | | || _ \)",
    R"(           \__ \| _|   | |  | |_| ||  _/)",
    R"(           |___/|___|  |_|   \___/ |_|)",
};
constexpr int kSetupColours[4] = {15, 13, 5, 1};

void BlankLine() { ConEndLine(); }

std::string YesNoKey() {
  return std::string(1, static_cast<char>(GetKeyFrom("YN")));
}

void AskPenalty(int number) { SelectPenalty(number, YesNoKey()); }

// One trailing backslash goes; a text ending in two keeps one.
std::string WithoutTrailingBackslash(std::string text) {
  if (!text.empty() && text.back() == '\\') text.pop_back();
  return text;
}

}  // namespace

bool LordHasMaintBatch() {
  return FileExists(MaintBatchPath(Settings.LordPath));
}

void ShowSetupTitle() {
  ConClearScreen();
  for (int i = 0; i < 3; ++i)
    ColorWriteLn(kProductLettering[i], kProductColours[i]);
  for (int i = 0; i < 4; ++i)
    ColorWriteLn(kSetupLettering[i], kSetupColours[i]);
  BlankLine();
  ClassWriteLn("               Vigilorn Setup Version 3.0", 10);
  BlankLine();
}

void AskLordPath() {
  ShowSetupTitle();
  ClassWrite("What Is The Path To Your LORD Directory --> ", 11);
  Settings.LordPath =
      WithoutTrailingBackslash(LineInput(Settings.LordPath, kMaxAnswer));
  if (!DriveLetterMeansNothing(Settings.LordPath) &&
      !FileExists(Settings.LordPath + "\\PLAYER.DAT")) {
    ClassWriteLn("There Is No PLAYER.DAT In That Directory: Check The Path.",
                 14);
  }
  if (DriveLetterMeansNothing(Settings.LordPath)) {
    // A DOS path, as an upgraded installation has it, leads nowhere here.
    ConEndLine();
    ClassWriteLn(
        "A Drive Letter Means Nothing On This System: Give LORD's Directory",
        14);
    ClassWriteLn(
        "As A Host Path, Like /srv/bbs/lord (Option A Of The Settings Menu).",
        14);
    WaitForEnter(false);
  }
}

void AskSysopName() {
  ShowSetupTitle();
  ClassWriteLn("What Is Your Name/Alias You Go By On Your BBS?", 9);
  ColorWrite("--> ", 15);
  Settings.SysopName = LineInput(Settings.SysopName, kMaxAnswer);
}

void AskBbsName() {
  ShowSetupTitle();
  ClassWriteLn("What Is The Name Of Your BBS?", 9);
  ColorWrite("--> ", 15);
  Settings.BbsName = LineInput(Settings.BbsName, kMaxAnswer);
}

void AskGracePeriod() {
  ShowSetupTitle();
  ClassWriteLn(
      "Would You Like To Give The User An Extra 7 Days Of Grace Period, If",
      10);
  ClassWriteLn(
      "They At Least Attempt To Kill The Dragon, After Receiving A Warning "
      "From",
      10);
  ClassWrite("Vigilorn? --> ", 13);
  Settings.GracePeriod = YesNoKey();
}

void AskWarnThreshold() {
  ShowSetupTitle();
  ClassWriteLn("At How Much Experience Should Vigilorn Start Warning The User?",
               15);
  ClassWriteLn(
      "The Amount Required For Level 12 Is 10,000,000.  15,000,000 "
      "Experience",
      15);
  // The nightly run takes only the digits: "15M" would warn at 15.
  std::string answer = Settings.WarnThreshold;
  for (;;) {
    ClassWrite("Is Recommended --> ", 15);
    answer = LineInput(answer, kMaxAnswer);
    if (IsExperienceText(answer)) break;
    ClassWriteLn(
        "Give The Experience In Digits, Like 15,000,000 (At Most "
        "2,147,483,647).",
        14);
  }
  Settings.WarnThreshold = answer;
}

void AskResetUser() {
  ShowSetupTitle();
  ClassWriteLn(
      "Would You Like Vigilorn To Completely Reset A User, As A Penalty,", 13);
  ClassWrite("After His/Her 7 Days Of Warning? --> ", 13);
  AskPenalty(1);
}

void AskForceKillDragon() {
  ShowSetupTitle();
  ClassWriteLn(
      "Would You Like Vigilorn To Automatically Force The User To Kill", 12);
  ClassWrite("The Dragon, After His/Her 7 Days Of Warning? --> ", 12);
  AskPenalty(2);
}

void AskRandomStats() {
  ShowSetupTitle();
  ClassWriteLn("Would You Like Vigilorn To Randomly Set The User's Level", 10);
  ClassWrite("And Stats, After His/Her 7 Days Of Warning? --> ", 10);
  AskPenalty(3);
}

void AskDecreaseStrength(bool with_title) {
  if (with_title) ShowSetupTitle();
  ClassWriteLn("Would You Like Vigilorn To Decrease The User's Strength", 14);
  ClassWrite("After His/Her 7 Days Of Warning? --> ", 14);
  AskPenalty(4);
}

void AskDecreaseDefense() {
  ShowSetupTitle();
  ClassWriteLn("Would You Like Vigilorn To Decrease The User's Defense", 11);
  ClassWrite("After His/Her 7 Days Of Warning? --> ", 11);
  AskPenalty(5);
}

void AskDecreaseWeaponStrength() {
  ShowSetupTitle();
  ClassWriteLn("Would You Like Vigilorn To Decrease The User's Weapon", 13);
  ClassWriteLn("Strength, WITHOUT Changing Its Name, After His/Her 7 Days Of",
               13);
  ClassWrite("Warning? --> ", 13);
  AskPenalty(6);
}

void AskDecreaseWeapon() {
  ShowSetupTitle();
  ClassWriteLn("Would You Like Vigilorn To Decrease The User's Weapon", 15);
  ClassWrite(
      "Strength, AND Change Its Name, After His/Her 7 Days Of Warning? --> ",
      15);
  AskPenalty(7);
}

void AskDecreaseArmourStrength() {
  ShowSetupTitle();
  ClassWriteLn("Would you like Vigilorn to decrease the user's armour", 12);
  ClassWriteLn("strength, WITHOUT changing its name, after his/her 7 days of",
               12);
  ClassWrite("warning? --> ", 12);
  AskPenalty(8);
}

void AskDecreaseArmour() {
  ShowSetupTitle();
  ClassWriteLn("Would You Like Vigilorn To Decrease The User's Armour", 10);
  ClassWrite(
      "Strength, AND Change Its Name, After His/Her 7 Days Of Warning? --> ",
      10);
  AskPenalty(9);
}

void AskPenalizeLowLevels() {
  ShowSetupTitle();
  ClassWriteLn("Do you wish Vigilorn To Penalize Users That Are Level 6", 11);
  ClassWrite("Or Below?  (Select No If Your LORD Is Unregistered) --> ", 11);
  Settings.PenalizeLowLevels = YesNoKey();
}

void AskRunInMaintenance(bool from_menu) {
  ShowSetupTitle();
  if (LordHasMaintBatch()) {
    ClassWriteLn("Would You Like Vigilorn To Run In LORD'S Daily Maintenance?",
                 9);
    ClassWriteLn(
        "If It Does Not, It Won't Add To The Daily News File, And You Will", 9);
    ClassWriteLn("Need To Add The Command To Change To Your Vigilorn Directory",
                 9);
    ClassWriteLn(
        "(EX: 'CD \\DOORS\\LORD\\VGL') And Then The Command 'VIGILORN' On", 9);
    ClassWriteLn("Separate Lines In Your Nightly Maintenance.", 9);
    ClassWrite("NOTE : This Only Works In LORD 3.55+ --> ", 9);
    Settings.RunInMaintenance = YesNoKey();
    if (from_menu && Settings.RunInMaintenance == "Y") AskProgramDir();
  } else {
    ClassWriteLn("Sorry, This Only Works In LORD 3.55 And Above!!!", 9);
    Settings.RunInMaintenance = std::string("N");
    BlankLine();
    WaitForEnter(true);
  }
}

void AskProgramDir() {
  ShowSetupTitle();
  bool has_batch = LordHasMaintBatch();
  if (Settings.RunInMaintenance == "Y" && has_batch) {
    // A directory the block cannot change to turns the option off.
    if (!AskProgramDirUntilFit(
            "Please Enter The Path To Your Vigilorn Directory --> ", 12,
            Settings.ProgramDir, Settings.ProgramDir)) {
      Settings.RunInMaintenance = std::string("N");
    }
  } else if (has_batch) {
    ClassWriteLn("This Isn't Needed Unless You Have Vigilorn Run In", 12);
    ClassWriteLn("LORD'S Daily Maintenance.", 12);
    BlankLine();
    WaitForEnter(true);
  } else {
    ClassWriteLn("This Is Only Needed If You Have LORD 3.55 Or Above!!!", 12);
    BlankLine();
    WaitForEnter(true);
  }
}
