// The first-run questionnaire: every question in turn, for a system that
// has no CONFIG.DAT yet, then the settings menu.
#pragma once

struct ConfigSettings;

#include "setup/settings_menu.h"

// Asks the questions in order, skipping those an earlier answer settled,
// then runs the settings menu. Writes nothing itself.
MenuExit FirstRunQuestionnaire(ConfigSettings& settings);
