// The penalty step of the nightly run: the announcement on the console and
// in the run log, then the effect of each digit of the penalty number on the
// player in hand.
#pragma once

#include <string>

struct NightlySettings;
struct PlayerInHand;
struct RunLog;
struct NightPlan;

// The console line, the run-log entry, then each digit's routine in order,
// on the player in hand.
void ApplyPenalties(const NightlySettings& settings, PlayerInHand& hand,
                    RunLog& log, NightPlan& plan);

// The console line for player player_index whose days have run out, the
// same for a penalty and for the grace period that stands in for one.
void ShowPenalizing(int player_index, const std::string& name);
