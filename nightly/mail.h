// LORD mail to the current player: the warning, the grace-period notice and
// the penalty notice, appended to LordPath + "\Mail" + PlayerIndex + ".DAT".
#pragma once

#include <string>

// The notice line of a penalty digit in the penalty mail, "" for a
// character that has none; and_flag picks the And form of digits 4 to 8.
std::string PenaltyNoticeLine(char digit, bool and_flag);

// Opens the current player's mail file for appending (created when missing).
void OpenPlayerMail();
void ClosePlayerMail();

// Opens the mail file, writes the warning and closes it.
void WriteWarningMail();
// These write into the mail file opened by OpenPlayerMail.
void WriteGraceMail();
// The penalty notice, a line per penalty digit, and each digit's news story.
void WritePenaltyMail();
