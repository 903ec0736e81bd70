// The penalties applied when a warned player's days have run out: told on
// the console and in the run log, then each digit's effect in turn.
#include "nightly/penalties.h"

#include "lib/console.h"
#include "lib/dates.h"
#include "lib/numbers.h"
#include "lib/penalty_digits.h"
#include "lib/text.h"
#include "nightly/nightly_state.h"
#include "nightly/problems.h"
#include "nightly/run_log.h"

void ShowPenalizing(int player_index, const std::string& name) {
  LetterClassWrite("Now Penalizing Player " + IntToStr(player_index) + ", ",
                   13);
  ClassWriteLn(name + ".", 12);
}

void ApplyPenalties(const NightlySettings& settings, PlayerInHand& hand,
                    RunLog& log, NightPlan& plan) {
  std::string name = GetText(hand.Player.Bytes, kPlayerName);
  ShowPenalizing(hand.PlayerIndex, name);
  LogEntry(log, plan,
           {"Player " + IntToStr(hand.PlayerIndex) + ", " +
            ControlsAsQuestionMarks(name) + " was penalized on " +
            DateString() + ", at " + TimeString() + "."});
  for (char digit : IntToStr(settings.PenaltyDigits)) {
    if (const Penalty* penalty = PenaltyOfDigit(digit))
      penalty->Apply(hand.Player);
  }
}
