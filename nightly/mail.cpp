// The messages the nightly program leaves in a player's LORD mail file.
// Lines carry LORD's colour codes as they stand.
#include "nightly/mail.h"

#include "lib/numbers.h"
#include "lib/penalty_digits.h"
#include "lib/text.h"
#include "nightly/news.h"
#include "nightly/nightly_state.h"
#include "nightly/problems.h"
#include "nightly/redo.h"
#include "nightly/warn_list.h"

static constexpr const char* kSeparator =
    "`0-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-="
    "-=-=-";
// The product notice follows the light red code; it starts with a plain
// character so that LORD does not show a second code literally.
static constexpr const char* kHeaderWithNotice =
    "`%       This is an automated message from `#Vigilorn `@"
    "- the nightly watch of this realm`%.";
static constexpr const char* kPlainHeader =
    "`%       This is an automated message from `#Vigilorn`%.";
static constexpr const char* kClosing =
    "`#                                        Vigilorn `@3.0";
// Indented further than kClosing and used by the grace mail alone, so the two are not
// interchangeable.
static constexpr const char* kGraceClosing =
    "`#                                          Vigilorn `@3.0";

std::string PenaltyNoticeLine(char digit, bool and_flag) {
  // A character without a penalty gives a null pointer, which becomes an empty line here;
  // WritePenaltyMail takes that as nothing to write.
  const Penalty* penalty = PenaltyOfDigit(digit);
  return penalty ? PenaltyNotice(*penalty, and_flag) : "";
}

static std::string MailWhat(const PlayerInHand& hand) {
  return "The mail to player " + IntToStr(hand.PlayerIndex);
}

// A mail that could not be written is told once, with what is left of it;
// opened tells whether the file was open.
static void MailFailed(NightlyState& night, int error, const char* what,
                       bool opened) {
  MessageFiles& files = night.Messages;
  // MailLine and ClosePlayerMail look at this flag, which is what keeps a second failure of the
  // same mail from being told.
  files.MailFailed = true;
  ReportFileFailure(night.Log, night.Plan, error, what, files.MailName, opened,
                    MailWhat(night.Hand));
}

void OpenPlayerMail(NightlyState& night) {
  MessageFiles& files = night.Messages;
  // With LordPath "C:\LORD" and player 12 this is "C:\LORD\Mail12.DAT". The dry run reads the
  // player back from the digits in this name, so its form must keep them as the first digits after
  // the last separator.
  files.MailName = night.Settings.LordPath + "\\Mail" +
                   IntToStr(night.Hand.PlayerIndex) + ".DAT";
  // Clears what the previous player's mail left behind; otherwise one failure would silence the
  // mails of the players after him.
  files.MailFailed = false;
  if (night.Plan.Planning) {
    // The message is made now and written with the night's other changes.
    if (int error = CheckPlannedFile(night.Plan, files.MailName)) {
      MailFailed(night, error, "Could not open", false);
      // Returning before TextOpenMemory leaves this mail unopened, so the lines meant for it are
      // dropped by MailLine.
      return;
    }
    TextOpenMemory(files.Mail);
    return;
  }
  int error = TextOpen(files.Mail, files.MailName, TextMode::kAppend);
  if (error != 0) MailFailed(night, error, "Could not open", false);
}

void ClosePlayerMail(NightlyState& night) {
  MessageFiles& files = night.Messages;
  // After a failed open there is nothing to close, so a caller may close without asking how the
  // open went.
  if (!MessageFileOpen(files.Mail)) return;
  if (files.Mail.memory) {
    // The whole message goes to the plan in one piece. This must come before the reset below,
    // which discards the buffer and marks the mail as no longer open.
    PlanMessage(night.Plan, night.Log, files.MailName, MailWhat(night.Hand),
                files.Mail.buffer);
    files.Mail = TextFile();
    return;
  }
  int error = TextClose(files.Mail);
  // An error may first show at the close, and is told then; after a failed write the close stays
  // silent.
  if (error != 0 && !files.MailFailed) {
    MailFailed(night, error, "Could not write", true);
  }
}

// A mail that cannot be written is told once; the rest of it is dropped.
static void MailLine(NightlyState& night, const std::string& line) {
  MessageFiles& files = night.Messages;
  if (!MessageFileOpen(files.Mail) || files.MailFailed) return;
  int error = TextWriteLine(files.Mail, line);
  if (error != 0) MailFailed(night, error, "Could not write", true);
}

void WriteWarningMail(NightlyState& night) {
  OpenPlayerMail(night);
  int16_t days_left = GetInt16(night.Hand.Entry.Bytes, kDaysLeft);
  bool grace_pending = GracePeriodDue(night.Hand.Entry, night.Settings);
  // While the grace period is still to come, its 7 days are counted in: with 3 days left the
  // player reads 10, otherwise 3. The same flag picks the ending of the sentence below.
  int32_t n = grace_pending ? days_left + 7 : days_left;
  MailLine(night, kHeaderWithNotice);
  MailLine(night, kSeparator);
  MailLine(night,
           "`#  Vigilorn `2is a program that was created to keep people from "
           "either");
  MailLine(night,
           "`2  corrupting the data files of `0LORD `2or from cheating.");
  MailLine(
      night,
      "`2  What exactly it does, is to penalize players for staying at high "
      "levels of");
  MailLine(
      night,
      "`2  experience, without killing the dragon.  Your SysOp has chosen to "
      "use this.");
  MailLine(night, "");
  MailLine(night,
           "`2  You now have `$" + IntToStr(n) + " `2playing day" +
               (n > 1 ? "s" : "") +
               (grace_pending ? " in which to kill the dragon."
                              : " in which to attempt to kill the dragon."));
  MailLine(
      night,
      "`2  If you fail to in that time period your character will experience "
      "stiff");
  MailLine(night, "`2  penalties.  (`%NOT `0JUST `2Money penalties!)");
  MailLine(night, kClosing);
  MailLine(night, "");
  ClosePlayerMail(night);
}

void WriteGraceMail(NightlyState& night) {
  // Unlike the warning, this neither opens nor closes the mail, so the caller must do both around
  // it. Without an open mail each line is dropped.
  MailLine(night, kPlainHeader);
  MailLine(night, kSeparator);
  MailLine(
      night,
      "`2  Your 7 days warning are now up.  However, your SysOp has decided to "
      "allow");
  MailLine(
      night,
      "`2  you to get another 7 days grace period, for your efforts at killing "
      "the");
  MailLine(night, "`2  dragon.");
  MailLine(night, kGraceClosing);
  MailLine(night, "");
}

void WritePenaltyMail(NightlyState& night) {
  PlayerInHand& hand = night.Hand;
  // The flag lives in the player in hand and is read again after the loop, so it has to start out
  // false for each penalty mail.
  hand.AndFlag = false;
  MailLine(night, kHeaderWithNotice);
  MailLine(night, kSeparator);
  MailLine(
      night,
      "`2  You didn't heed the warnings of `#Vigilorn`2, so you have now been");
  MailLine(night,
           "`2  penalized for it.  The SysOp has chosen to penalize you in the "
           "following");
  MailLine(night, "`2  way(s):");
  MailLine(night, "");
  // The name goes into the news every player reads.
  std::string name =
      ControlsAsQuestionMarks(GetText(hand.Entry.Bytes, kWarnName));
  // The setting is a number whose decimal digits are the penalties, taken from left to right: 135
  // gives '1', '3' and '5'. Their order matters, because a digit can change the wording of those
  // after it.
  for (char digit : IntToStr(night.Settings.PenaltyDigits)) {
    OpenNews(night);
    // Taken once, so that the mail line and the news story of one digit use the same form.
    bool and_before = hand.AndFlag;
    std::string line = PenaltyNoticeLine(digit, and_before);
    if (!line.empty()) MailLine(night, line);
    std::string story = NewsStory(digit, name, hand.She, and_before);
    if (!story.empty()) WriteNewsStory(night, story);
    CloseNews(night);
    const Penalty* penalty = PenaltyOfDigit(digit);
    // Raised only after this digit's texts are made, so the digit that raises it does not see its
    // own effect; the And form starts with the next one.
    if (penalty && penalty->RaisesAnd) hand.AndFlag = true;
  }
  // True here when at least one digit raised the flag, whichever place it had in the setting.
  if (hand.AndFlag) {
    MailLine(night, "");
    MailLine(night,
             "`2  You now have `%7 `2more days in which to attempt to kill the "
             "dragon.");
  }
  MailLine(night, kClosing);
  MailLine(night, "");
}
