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
#include "lib/penalty_digits.h"
#include "lib/program_dir.h"
#include "lib/text.h"
#include "lib/unreadable_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "platform/version.h"
#include "setup/config_settings.h"

namespace {

// The limit also ends the input: the eightieth character completes the answer without Enter.
constexpr int kMaxAnswer = 80;

// Raw strings, so the backslashes of the drawing stand as they look. Line i is drawn in
// kProductColours[i]; a line added here needs a colour there and a higher loop bound in
// ShowSetupTitle.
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
// Goes with kSetupLettering line by line, under the same rule as the product's colours.
constexpr int kSetupColours[4] = {15, 13, 5, 1};

void BlankLine() { ConEndLine(); }

// Keys other than Y and N are passed over, and a small y comes back as "Y", so callers can compare
// with "Y" alone. The settings hold text, hence a string of one character.
std::string YesNoKey() {
  return std::string(1, static_cast<char>(GetKeyFrom("YN")));
}

// One trailing backslash goes; a text ending in two keeps one.
std::string WithoutTrailingBackslash(std::string text) {
  // "C:\" becomes "C:" and "c:\lord\\" becomes "c:\lord\". The test for empty comes first because
  // back() must not be called on an empty string.
  if (!text.empty() && text.back() == '\\') text.pop_back();
  return text;
}

}  // namespace

bool LordHasMaintBatch(ConfigSettings& settings) {
  // A MAINT.BAT that is there but cannot be opened is no LORD without one:
  // the option would go off and its block stay in the file. Nothing is
  // saved before these looks, so the program ends with nothing changed.
  const std::string batch = MaintBatchPath(settings.LordPath);
  // One probe serves both the check and the result, so the two cannot disagree about the file.
  const int probe = FileProbe(batch);
  // Has to come before the return, which would report a file that cannot be opened as absent.
  EndIfUnreadable("vglsetup", batch, probe);
  return probe == kDosOk;
}

void ShowSetupTitle() {
  ConClearScreen();
  for (int i = 0; i < 3; ++i)
    ColorWriteLn(kProductLettering[i], kProductColours[i]);
  for (int i = 0; i < 4; ++i)
    ColorWriteLn(kSetupLettering[i], kSetupColours[i]);
  BlankLine();
  ClassWriteLn(
      std::string("               Vigilorn Setup Version ") + kProgramVersion,
      10);
  BlankLine();
}

void AskLordPath(ConfigSettings& settings) {
  ShowSetupTitle();
  ClassWrite("What Is The Path To Your LORD Directory --> ", 11);
  const std::string typed = LineInput(settings.LordPath, kMaxAnswer);
  // The input ends by itself at its limit (a longer text, as a path made
  // full may be, ends only with Enter): what was typed beyond it must not
  // become the next answer, so the notes below wait for Enter.
  const bool at_limit = typed.size() == static_cast<size_t>(kMaxAnswer);
  settings.LordPath = FullDirectory(WithoutTrailingBackslash(typed));
  bool told = false;
  auto tell = [&told](const char* line) {
    if (!told) ConEndLine();
    told = true;
    ClassWriteLn(line, 14);
  };
  if (at_limit) {
    tell(
        "A Path Can Be At Most 80 Characters Long: Check That Yours Is Whole.");
  }
  if (DriveLetterMeansNothing(settings.LordPath)) {
    // A DOS path, as an upgraded installation has it, leads nowhere here.
    tell("A Drive Letter Means Nothing On This System: Give LORD's Directory");
    tell("As A Host Path, Like /srv/bbs/lord (Option A Of The Settings Menu).");
  } else if (!LordHasPlayerFile(settings)) {
    tell("There Is No PLAYER.DAT In That Directory: Check The Path.");
  }
  if (told) WaitForEnter(false);
}

bool LordHasPlayerFile(const ConfigSettings& settings) {
  return FileExists(settings.LordPath + "\\PLAYER.DAT");
}

void AskSysopName(ConfigSettings& settings) {
  ShowSetupTitle();
  ClassWriteLn("What Is Your Name/Alias You Go By On Your BBS?", 9);
  ColorWrite("--> ", 15);
  settings.SysopName = LineInput(settings.SysopName, kMaxAnswer);
}

void AskBbsName(ConfigSettings& settings) {
  ShowSetupTitle();
  ClassWriteLn("What Is The Name Of Your BBS?", 9);
  ColorWrite("--> ", 15);
  settings.BbsName = LineInput(settings.BbsName, kMaxAnswer);
}

void AskGracePeriod(ConfigSettings& settings) {
  ShowSetupTitle();
  ClassWriteLn(
      "Would You Like To Give The User An Extra 7 Days Of Grace Period, If",
      10);
  ClassWriteLn(
      "They At Least Attempt To Kill The Dragon, After Receiving A Warning "
      "From",
      10);
  ClassWrite("Vigilorn? --> ", 13);
  settings.GracePeriod = YesNoKey();
}

void AskWarnThreshold(ConfigSettings& settings) {
  ShowSetupTitle();
  ClassWriteLn("At How Much Experience Should Vigilorn Start Warning The User?",
               15);
  ClassWriteLn(
      "The Amount Required For Level 12 Is 10,000,000.  15,000,000 "
      "Experience",
      15);
  // The nightly run takes only the digits: "15M" would warn at 15.
  std::string answer = settings.WarnThreshold;
  // The loop edits a copy, so settings.WarnThreshold keeps its old value until an answer passes. A
  // refused text is offered again for editing: after "15M" one Backspace and Enter give "15".
  for (;;) {
    ClassWrite("Is Recommended --> ", 15);
    answer = LineInput(answer, kMaxAnswer);
    // An empty answer passes, and so does "15.000.000". 2,147,483,648 is refused, one more than a
    // signed 32-bit number holds.
    if (IsExperienceText(answer)) break;
    ClassWriteLn(
        "Give The Experience In Digits, Like 15,000,000 (At Most "
        "2,147,483,647).",
        14);
  }
  settings.WarnThreshold = answer;
}

// In the penalty's colour, its last line the prompt; the answer goes
// through SelectPenalty.
void AskPenalty(ConfigSettings& settings, int number, bool with_title) {
  const Penalty& penalty = PenaltyOfSelection(number);
  if (with_title) ShowSetupTitle();
  for (int i = 0; i < 3 && penalty.Question[i]; ++i) {
    bool prompt = i == 2 || !penalty.Question[i + 1];
    if (prompt) {
      ClassWrite(penalty.Question[i], penalty.QuestionColour);
    } else {
      ClassWriteLn(penalty.Question[i], penalty.QuestionColour);
    }
  }
  SelectPenalty(settings, number, YesNoKey());
}

void AskResetUser(ConfigSettings& settings) { AskPenalty(settings, 1, true); }

void AskForceKillDragon(ConfigSettings& settings) {
  AskPenalty(settings, 2, true);
}

void AskRandomStats(ConfigSettings& settings) { AskPenalty(settings, 3, true); }

void AskDecreaseStrength(ConfigSettings& settings, bool with_title) {
  AskPenalty(settings, 4, with_title);
}

void AskDecreaseDefense(ConfigSettings& settings) {
  AskPenalty(settings, 5, true);
}

void AskDecreaseWeaponStrength(ConfigSettings& settings) {
  AskPenalty(settings, 6, true);
}

void AskDecreaseWeapon(ConfigSettings& settings) {
  AskPenalty(settings, 7, true);
}

void AskDecreaseArmourStrength(ConfigSettings& settings) {
  AskPenalty(settings, 8, true);
}

void AskDecreaseArmour(ConfigSettings& settings) {
  AskPenalty(settings, 9, true);
}

// Not one of the nine penalties, so the key is stored directly and changes no other setting.
void AskPenalizeLowLevels(ConfigSettings& settings) {
  ShowSetupTitle();
  ClassWriteLn("Do you wish Vigilorn To Penalize Users That Are Level 6", 11);
  ClassWrite("Or Below?  (Select No If Your LORD Is Unregistered) --> ", 11);
  settings.PenalizeLowLevels = YesNoKey();
}

void AskRunInMaintenance(ConfigSettings& settings, bool from_menu) {
  ShowSetupTitle();
  if (LordHasMaintBatch(settings)) {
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
    settings.RunInMaintenance = YesNoKey();
    if (settings.RunInMaintenance == "Y" &&
        LordDirForBlock(settings.LordPath) != LordDirIs::kReachable) {
      // The block could not change back to LORD's directory.
      settings.RunInMaintenance = std::string("N");
      TellNoMaintBlock(PathAsStored(settings.LordPath));
      return;
    }
    if (from_menu && settings.RunInMaintenance == "Y") AskProgramDir(settings);
  } else {
    ClassWriteLn("Sorry, This Only Works In LORD 3.55 And Above!!!", 9);
    settings.RunInMaintenance = std::string("N");
    BlankLine();
    WaitForEnter(true);
  }
}

void AskProgramDir(ConfigSettings& settings) {
  ShowSetupTitle();
  // Looked up once, before the branches, which tell three situations apart: option on with a
  // MAINT.BAT, option off with one, and no MAINT.BAT at all.
  bool has_batch = LordHasMaintBatch(settings);
  if (settings.RunInMaintenance == "Y" && has_batch) {
    // A directory the block cannot change to turns the option off.
    if (!AskProgramDirUntilFit(
            "Please Enter The Path To Your Vigilorn Directory --> ", 12,
            settings.ProgramDir, settings.ProgramDir)) {
      // ProgramDir keeps its earlier value after a refusal; with the option off, a save will not
      // add a block for it.
      settings.RunInMaintenance = std::string("N");
    }
  } else if (has_batch) {
    // This branch and the next only explain why nothing is asked; both leave the option and the
    // directory as they were.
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
