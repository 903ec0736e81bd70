// LORD mail to the current player: the warning, the grace-period notice and
// the penalty notice, appended to LordPath + "\Mail" + PlayerIndex + ".DAT".
#pragma once

#include <string>

struct NightlyState;

// The notice line of a penalty digit in the penalty mail, "" for a
// character that has none; and_flag picks the And form of the digits that
// have one.
std::string PenaltyNoticeLine(char digit, bool and_flag);

// Opens the mail file of the player in hand for appending (created when
// missing); while the night is planned, in memory.
void OpenPlayerMail(NightlyState& night);
void ClosePlayerMail(NightlyState& night);

// Opens the mail file, writes the warning and closes it.
void WriteWarningMail(NightlyState& night);
// These write into the mail file opened by OpenPlayerMail.
void WriteGraceMail(NightlyState& night);
// The penalty notice, a line per penalty digit, and each digit's news story.
void WritePenaltyMail(NightlyState& night);
