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

void AskCombinablePenalties(ConfigSettings& settings) {
  ShowSetupTitle();
  BandWriteLn("The following options can be selected either by themselves", 12);
  BandWriteLn("or in any combination:", 12);
  ConEndLine();
  AskDecreaseStrength(settings, false);
  AskDecreaseDefense(settings);
  AskDecreaseWeaponStrength(settings);
  if (!IsN(settings.DecreaseWeapon)) AskDecreaseWeapon(settings);
  AskDecreaseArmourStrength(settings);
  if (!IsN(settings.DecreaseArmour)) AskDecreaseArmour(settings);
}

}  // namespace

MenuExit FirstRunQuestionnaire(ConfigSettings& settings) {
  AskLordPath(settings);
  AskSysopName(settings);
  AskBbsName(settings);
  AskGracePeriod(settings);
  AskWarnThreshold(settings);
  AskResetUser(settings);
  if (IsN(settings.ResetUser)) AskForceKillDragon(settings);
  if (IsN(settings.ForceKillDragon)) AskRandomStats(settings);
  if (IsN(settings.RandomStats)) AskCombinablePenalties(settings);
  AskPenalizeLowLevels(settings);
  // Only a LORD with MAINT.BAT can run Vigilorn from its maintenance; for
  // any other the answer is "N" without a question.
  if (LordHasMaintBatch(settings)) {
    AskRunInMaintenance(settings, false);
  } else {
    settings.RunInMaintenance = std::string("N");
  }
  if (settings.RunInMaintenance == "Y") AskProgramDir(settings);
  return SettingsMenu(settings);
}
