// The setup program's question screens: the title drawn above them, and one
// routine per setting that asks for it and stores the answer in settings.
// The first run calls them in order; the settings menu calls them one by
// one.
#pragma once

struct ConfigSettings;

// Clears the screen and draws the product and SETUP letterings and the
// version line.
void ShowSetupTitle();

void AskLordPath(ConfigSettings& settings);
void AskSysopName(ConfigSettings& settings);
void AskBbsName(ConfigSettings& settings);
void AskGracePeriod(ConfigSettings& settings);
void AskWarnThreshold(ConfigSettings& settings);
// The question of penalty selection number (1 to 9), with the title above
// it unless with_title is false.
void AskPenalty(ConfigSettings& settings, int number, bool with_title);
void AskResetUser(ConfigSettings& settings);
void AskForceKillDragon(ConfigSettings& settings);
void AskRandomStats(ConfigSettings& settings);
// with_title: called from the menu. The first run asks it under the
// heading of the combinable penalties instead.
void AskDecreaseStrength(ConfigSettings& settings, bool with_title);
void AskDecreaseDefense(ConfigSettings& settings);
void AskDecreaseWeaponStrength(ConfigSettings& settings);
void AskDecreaseWeapon(ConfigSettings& settings);
void AskDecreaseArmourStrength(ConfigSettings& settings);
void AskDecreaseArmour(ConfigSettings& settings);
void AskPenalizeLowLevels(ConfigSettings& settings);
// from_menu: a Y from the menu goes straight on to AskProgramDir.
void AskRunInMaintenance(ConfigSettings& settings, bool from_menu);
void AskProgramDir(ConfigSettings& settings);

// LORD's maintenance batch file, whose presence marks a LORD that runs it.
bool LordHasMaintBatch(ConfigSettings& settings);
// LORD's player file: without it the LORD path is wrong, and every night
// would end at its start.
bool LordHasPlayerFile(const ConfigSettings& settings);
