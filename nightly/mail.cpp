// The messages the nightly program leaves in a player's LORD mail file.
// Lines carry LORD's colour codes as they stand.
#include "nightly/mail.h"

#include "lib/numbers.h"
#include "lib/text.h"
#include "nightly/dry_run.h"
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
static constexpr const char* kGraceClosing =
    "`#                                          Vigilorn `@3.0";

std::string PenaltyNoticeLine(char digit, bool and_flag) {
  switch (digit) {
    case '1':
      return "`$      You have been completely reset to level one!";
    case '2':
      return "`$      You have been forced to kill the dragon!";
    case '3':
      return "`$      You have had your strength decreased";
    case '4':
      return and_flag ? "`0  And You have had your defense decreased"
                      : "`$      You have had your defense decreased";
    case '5':
      return and_flag ? "`0  And Your weapon feels different"
                      : "`$      Your weapon feels different";
    case '6':
      return and_flag ? "`0  And You now have a lesser weapon"
                      : "`$      You now have a lesser weapon";
    case '7':
      return and_flag ? "`0  And Your armour feels different"
                      : "`$      Your armour feels different";
    case '8':
      return and_flag ? "`0  And You now have a lesser armour"
                      : "`$      You now have a lesser armour";
    case '9':
      return "`$      Your level and stats have all been randomly changed!";
    default:
      return "";
  }
}

static std::string MailWhat() {
  return "The mail to player " + IntToStr(Night.PlayerIndex);
}

// A mail that could not be written is told once, with what is left of it.
static void MailFailed(int error, const char* what) {
  Night.MailFailed = true;
  ReportFileFailure(error, what, Night.MailName, Night.MailOpen, MailWhat());
}

void OpenPlayerMail() {
  Night.MailName =
      Night.Settings.LordPath + "\\Mail" + IntToStr(Night.PlayerIndex) + ".DAT";
  Night.MailFailed = false;
  if (Night.Plan.Planning) {
    // The message is made now and written with the night's other changes.
    TextOpenMemory(Night.Mail);
    Night.MailOpen = true;
    return;
  }
  int error = TextOpen(Night.Mail, Night.MailName, TextMode::kAppend);
  if (error != 0) {
    Night.MailOpen = false;
    MailFailed(error, "Could not open");
    return;
  }
  Night.MailOpen = true;
}

void ClosePlayerMail() {
  if (!Night.MailOpen) return;
  if (Night.Mail.memory) {
    PlanMessage(Night.MailName, MailWhat(), Night.Mail.buffer);
    Night.Mail = TextFile();
    Night.MailOpen = false;
    return;
  }
  int error = TextClose(Night.Mail);
  if (error != 0 && !Night.MailFailed) MailFailed(error, "Could not write");
  if (DryRun() && error == 0 && !Night.MailFailed) {
    TallyText(Night.MailName);
  }
  Night.MailOpen = false;
}

// A mail that cannot be written is told once; the rest of it is dropped.
static void MailLine(const std::string& line) {
  if (!Night.MailOpen || Night.MailFailed) return;
  int error = TextWriteLine(Night.Mail, line);
  if (error != 0) MailFailed(error, "Could not write");
}

void WriteWarningMail() {
  OpenPlayerMail();
  int16_t days_left = GetInt16(Night.Entry.Bytes, kDaysLeft);
  bool grace_pending = GracePeriodDue();
  int32_t n = grace_pending ? days_left + 7 : days_left;
  MailLine(kHeaderWithNotice);
  MailLine(kSeparator);
  MailLine(
      "`#  Vigilorn `2is a program that was created to keep people from "
      "either");
  MailLine("`2  corrupting the data files of `0LORD `2or from cheating.");
  MailLine(
      "`2  What exactly it does, is to penalize players for staying at high "
      "levels of");
  MailLine(
      "`2  experience, without killing the dragon.  Your SysOp has chosen to "
      "use this.");
  MailLine("");
  MailLine("`2  You now have `$" + IntToStr(n) + " `2playing day" +
           (n > 1 ? "s" : "") +
           (grace_pending ? " in which to kill the dragon."
                          : " in which to attempt to kill the dragon."));
  MailLine(
      "`2  If you fail to in that time period your character will experience "
      "stiff");
  MailLine("`2  penalties.  (`%NOT `0JUST `2Money penalties!)");
  MailLine(kClosing);
  MailLine("");
  ClosePlayerMail();
}

void WriteGraceMail() {
  MailLine(kPlainHeader);
  MailLine(kSeparator);
  MailLine(
      "`2  Your 7 days warning are now up.  However, your SysOp has decided to "
      "allow");
  MailLine(
      "`2  you to get another 7 days grace period, for your efforts at killing "
      "the");
  MailLine("`2  dragon.");
  MailLine(kGraceClosing);
  MailLine("");
}

void WritePenaltyMail() {
  Night.AndFlag = false;
  MailLine(kHeaderWithNotice);
  MailLine(kSeparator);
  MailLine(
      "`2  You didn't heed the warnings of `#Vigilorn`2, so you have now been");
  MailLine(
      "`2  penalized for it.  The SysOp has chosen to penalize you in the "
      "following");
  MailLine("`2  way(s):");
  MailLine("");
  // The name goes into the news every player reads.
  std::string name =
      ControlsAsQuestionMarks(GetText(Night.Entry.Bytes, kWarnName));
  for (char digit : IntToStr(Night.Settings.PenaltyDigits)) {
    OpenNews();
    bool and_before = Night.AndFlag;
    std::string line = PenaltyNoticeLine(digit, and_before);
    if (!line.empty()) MailLine(line);
    std::string story = NewsStory(digit, name, Night.She, and_before);
    if (!story.empty()) WriteNewsStory(story);
    CloseNews();
    if (digit >= '3' && digit <= '8') Night.AndFlag = true;
  }
  if (Night.AndFlag) {
    MailLine("");
    MailLine(
        "`2  You now have `%7 `2more days in which to attempt to kill the "
        "dragon.");
  }
  MailLine(kClosing);
  MailLine("");
}
