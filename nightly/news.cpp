// LORD's daily news: the penalty stories and the file they go into.
#include "nightly/news.h"

#include "lib/maint_block.h"
#include "lib/numbers.h"
#include "lib/paragraph.h"
#include "lib/text.h"
#include "nightly/nightly_state.h"
#include "nightly/problems.h"
#include "nightly/redo.h"
#include "platform/errors.h"
#include "platform/files.h"

// Turns a penalty digit into a story and appends it, framed by header and footer, to LOGNOW.TXT in
// LORD's directory. OpenNews comes first, then a WriteNewsStory for each story, then CloseNews;
// they share the file and its flags in night.Messages. Without MAINT.BAT the file stays closed and
// the later two calls return at once. While the night is being planned, the text collects in
// memory and goes to PlanMessage instead of the disk.
static constexpr const char* kNewsHeader =
    "`.                         `#Vigilorn `%Message";
static constexpr const char* kNewsFooter =
    "`.                                `2-`0=`2-`0=`2-`0=`2-";

// The name goes in as it stands, colour codes included: "`%Old Gus" gives "`0`%Old Gus `2has
// mysteriously...". and_flag changes only the stories of 4, 6 and 8. The result is one long line
// without breaks; WriteNewsStory wraps it.
std::string NewsStory(char digit, std::string_view name, bool she,
                      bool and_flag) {
  // A string_view cannot be joined to literals with +, so the name is copied into a string first.
  std::string n(name);
  switch (digit) {
    case '1':
      return "`0" + n +
             (she ? " `2has mysteriously forgotten everything she's "
                  : " `2has mysteriously forgotten everything he's ") +
             "learned!  Apparently the enormous power of being at level 12 "
             "was too much, and " +
             (she ? " she wasn't able to handle it!"
                  : " he wasn't able to handle it!");
    case '2':
      return "`2It appears that `0" + n + " `2had an incredibly bad dream " +
             (she ? "about killing the dragon, last night.  She awakened "
                    "later to find herself asleep "
                  : "about killing the dragon, last night.  he awakened "
                    "later to find himself asleep ") +
             "in the Dragon's lair, right next to the body of the dead "
             "Dragon!  Apparently that much power causes bad dreams!";
    // No pronoun in this one, so both wordings are the same text.
    case '3':
      return "`2It seems that `0" + n +
             " `2woke up this morning, considerably weaker!  Apparently that "
             "much power isn't good for the muscles!";
    case '4':
      // The And form leaves the name out and says only she or he, so it makes sense only behind a
      // story that has named the player.
      if (and_flag) {
        return she ? "`2And, on top of that, she can't seem to defend herself "
                     "as well!  That much power just brings on bad results!"
                   : "`2And, on top of that, he can't seem to defend himself "
                     "as well!  That much power just brings on bad results!";
      }
      return "`0" + n +
             (she ? " `2can't seem to defend herself as well!"
                  : " `2can't seem to defend himself as well!") +
             "  Apparently that much power is just too painful!";
    case '6':
      if (and_flag) {
        return she ? "`2Not to mention that she seems to be haunted by "
                     "`@Demons`2, now!  Her weapon mystically changed!  The "
                     "`@Demons `2must be attracted to that much power!"
                   : "`2Not to mention that he seems to be haunted by "
                     "`@Demons`2, now!  His weapon mystically changed!  The "
                     "`@Demons `2must be attracted to that much power!";
      }
      return "`2Have `@Demons `2hit our village, also, now??  `0" + n +
             "`2's weapon mystically changed!  The `@Demons `2must be "
             "attracted to that much power!";
    case '8':
      if (and_flag) {
        return she ? "`2Not to mention that she seems to be haunted by "
                     "`6Sprites`2, now!  Her armour mystically changed!  The "
                     "`6Sprites `2must be attracted to that much power!"
                   : "`2Not to mention that he seems to be haunted by "
                     "`6Sprites`2, now!  His armour mystically changed!  The "
                     "`6Sprites `2must be attracted to that much power!";
      }
      return "`2Have `6Sprites `2hit our village, also, now??  `0" + n +
             "`2's armour mystically changed!  The `6Sprites `2must be "
             "attracted to that much power!";
    case '9':
      return "`2It appears that `0" + n + " `2had just a little bit TOO much " +
             (she ? "power.  It has mystically drained ALL of her powers, and "
                    "changed all of her stats"
                  : "power.  It has mystically drained ALL of his powers, and "
                    "changed all of his stats") +
             " and equipment!";
    // WriteNewsStory does not test for an empty story and would still write header and footer, so
    // the caller has to skip these digits.
    default:
      return "";
  }
}

// What the news of the player in hand is, in reports.
static std::string NewsWhat(const PlayerInHand& hand) {
  // The index is the record's place in PLAYER.DAT, counted from 0.
  return "The news of player " + IntToStr(hand.PlayerIndex) + "'s penalty";
}

// The news of a penalty that could not be written is told once; opened
// tells whether the file was open.
static void NewsFailed(NightlyState& night, int error, const char* what,
                       bool opened) {
  MessageFiles& files = night.Messages;
  // From here on WriteNewsStory returns at once and CloseNews reports no second failure, until the
  // next OpenNews clears the flag.
  files.NewsFailed = true;
  ReportFileFailure(night.Log, night.Plan, error, what, files.NewsName, opened,
                    NewsWhat(night.Hand));
}

// MAINT.BAT only marks a LORD that runs daily maintenance; its content is
// not read here. One that is there but cannot be read (its mode, say) still
// marks it: the news is written, and the sysop is told once, since LORD's
// own maintenance will not be able to run it either.
static bool LordHasMaintBatch(NightlyState& night) {
  const std::string batch = MaintBatchPath(night.Settings.LordPath);
  const int probe = FileProbe(batch);
  if (probe == kDosOk) return true;
  // Only these two codes mean that there is no MAINT.BAT; any other error counts as a file that is
  // there.
  if (probe == kDosFileNotFound || probe == kDosPathNotFound) return false;
  if (!night.Messages.BatchUnreadableTold) {
    // OpenNews does not clear this flag as it does NewsFailed, so the problem is told once for the
    // whole NightlyState, not once a player.
    night.Messages.BatchUnreadableTold = true;
    std::string reason = ErrorReason(probe);
    ReportProblem(night.Log, night.Plan,
                  {"Could not read " + ResolvePath(batch) + ": " + reason + ".",
                   "LORD's maintenance cannot run it; the news is written "
                   "all the same."});
  }
  return true;
}

void OpenNews(NightlyState& night) {
  MessageFiles& files = night.Messages;
  // Reset before the MAINT.BAT test, so the early return leaves the news closed, and an earlier
  // failure does not silence this round.
  files.News = TextFile();
  files.NewsFailed = false;
  if (!LordHasMaintBatch(night)) return;
  files.NewsName = night.Settings.LordPath + "\\LOGNOW.TXT";
  if (night.Plan.Planning) {
    // Planning opens nothing on disk, so this check stands in for the open and its error is
    // reported in the same way.
    if (int error = CheckPlannedFile(night.Plan, files.NewsName)) {
      NewsFailed(night, error, "Could not open", false);
      return;
    }
    TextOpenMemory(files.News);
    files.NewsPlanned = false;
    return;
  }
  // Append keeps the news already in the file.
  int error = TextOpen(files.News, files.NewsName, TextMode::kAppend);
  if (error != 0) NewsFailed(night, error, "Could not open", false);
}

void WriteNewsStory(NightlyState& night, std::string_view story) {
  MessageFiles& files = night.Messages;
  if (!MessageFileOpen(files.News) || files.NewsFailed) return;
  int error = TextWriteLine(files.News, kNewsHeader);
  // Each write runs only if the one before it succeeded, so error keeps the first failure.
  if (error == 0)
    error = WriteWrapped(files.News, CutText(std::string(story)), 71);
  if (error == 0) error = TextWriteLine(files.News, kNewsFooter);
  if (files.News.memory) {
    // Each story is a message of its own, written with the night.
    PlanMessage(night.Plan, night.Log, files.NewsName, NewsWhat(night.Hand),
                files.News.buffer);
    // Emptied so that the next story is not planned together with this one again.
    files.News.buffer.clear();
    // Tells CloseNews that the file is already planned and needs no empty append.
    files.NewsPlanned = true;
    return;
  }
  // The file stays open after a failure; CloseNews still closes it.
  if (error != 0) NewsFailed(night, error, "Could not write", true);
}

void CloseNews(NightlyState& night) {
  MessageFiles& files = night.Messages;
  if (!MessageFileOpen(files.News)) return;
  if (files.News.memory) {
    // Opened for a digit without a story, the news is still made when it
    // is missing, as an append that writes nothing makes it.
    if (!files.NewsPlanned) {
      PlanMessage(night.Plan, night.Log, files.NewsName, NewsWhat(night.Hand),
                  "");
    }
    // Nothing on disk is open here, so a fresh TextFile replaces TextClose and marks the news
    // closed.
    files.News = TextFile();
    return;
  }
  int error = TextClose(files.News);
  // Closing can fail even when every line seemed written; a failure already told by WriteNewsStory
  // is not told twice.
  if (error != 0 && !files.NewsFailed) {
    NewsFailed(night, error, "Could not write", true);
  }
}
