// The first run's order of questions and its skip rules. The skips look at
// the stored selections, which earlier "Y" answers have already set to "N";
// an empty selection is not "N", so a question about it is still asked.
#include "setup/first_run.h"

#include <string>

#include "lib/console.h"
#include "platform/terminal.h"
#include "setup/config_settings.h"
#include "setup/questions.h"

namespace {

bool IsN(const std::string& selection) { return selection == "N"; }

void AskCombinablePenalties() {
  ShowSetupTitle();
  BandWriteLn("The following options can be selected either by themselves", 12);
  BandWriteLn("or in any combination:", 12);
  ConEndLine();
  AskDecreaseStrength(false);
  AskDecreaseDefense();
  AskDecreaseWeaponStrength();
  if (!IsN(Settings.DecreaseWeapon)) AskDecreaseWeapon();
  AskDecreaseArmourStrength();
  if (!IsN(Settings.DecreaseArmour)) AskDecreaseArmour();
}

}  // namespace

MenuExit FirstRunQuestionnaire() {
  AskLordPath();
  AskSysopName();
  AskBbsName();
  AskGracePeriod();
  AskWarnThreshold();
  AskResetUser();
  if (IsN(Settings.ResetUser)) AskForceKillDragon();
  if (IsN(Settings.ForceKillDragon)) AskRandomStats();
  if (IsN(Settings.RandomStats)) AskCombinablePenalties();
  AskPenalizeLowLevels();
  // Only a LORD with MAINT.BAT can run Vigilorn from its maintenance; for
  // any other the answer is "N" without a question.
  if (LordHasMaintBatch()) {
    AskRunInMaintenance(false);
  } else {
    Settings.RunInMaintenance = std::string("N");
  }
  if (Settings.RunInMaintenance == "Y") AskProgramDir();
  return SettingsMenu();
}
