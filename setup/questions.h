// The setup program's question screens: the title drawn above them, and one
// routine per setting that asks for it and stores the answer in Settings.
// The first run calls them in order; the settings menu calls them one by
// one.
#pragma once

// Clears the screen and draws the product and SETUP letterings and the
// version line.
void ShowSetupTitle();

void AskLordPath();
void AskSysopName();
void AskBbsName();
void AskGracePeriod();
void AskWarnThreshold();
void AskResetUser();
void AskForceKillDragon();
void AskRandomStats();
// with_title: called from the menu. The first run asks it under the
// heading of the combinable penalties instead.
void AskDecreaseStrength(bool with_title);
void AskDecreaseDefense();
void AskDecreaseWeaponStrength();
void AskDecreaseWeapon();
void AskDecreaseArmourStrength();
void AskDecreaseArmour();
void AskPenalizeLowLevels();
// from_menu: a Y from the menu goes straight on to AskProgramDir.
void AskRunInMaintenance(bool from_menu);
void AskProgramDir();

// LORD's maintenance batch file, whose presence marks a LORD that runs it.
bool LordHasMaintBatch();
