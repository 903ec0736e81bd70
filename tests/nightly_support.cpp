// Helpers for the nightly program's tests. The expected texts are built here
// from the rules of the mail, news and log formats, independently of the
// program's own code.
#include "tests/nightly_support.h"

#include <algorithm>

namespace {

// The string must hold at least Record::Bytes.size() bytes, since copy_n does not check its
// source; bytes past that length are ignored.
template <typename Record>
Record FromBytes(const std::string& bytes) {
  Record record;
  std::copy_n(bytes.begin(), record.Bytes.size(), record.Bytes.begin());
  return record;
}

}  // namespace

PlayerRecord MakePlayer(const std::string& name, const std::string& real_name,
                        int level, int32_t experience, int16_t stamp,
                        uint8_t sex) {
  return FromBytes<PlayerRecord>(PlayerBytes(
      {name, real_name, static_cast<int16_t>(level), experience, stamp, sex}));
}

// days_left is the stored countdown, not the number a mail shows: on the first night Bold Bart's
// entry holds 7 while his mail says 14.
WarnEntry MakeEntry(const std::string& name, const std::string& real_name,
                    int16_t days_left, int16_t stamp, uint8_t tried,
                    uint8_t grace) {
  return FromBytes<WarnEntry>(
      EntryBytes({name, real_name, days_left, stamp, tried, grace}));
}

// Both directories must exist before MAINT.BAT is written into the second. Config, player and
// entry files are left to each test, so a test can also start without them.
NightlyDirs::NightlyDirs() {
  MakeDir(system);
  MakeDir(lord);
  WriteBytes(Lord("MAINT.BAT"), DosLines({"@echo off"}));
}

void NightlyDirs::WriteConfig(const ConfigLines& c) const {
  ConfigLines with_path = c;
  // An empty lord_path stands for this fixture's own directory; a test that sets one keeps it. The
  // change is made on a copy, so the caller's ConfigLines can be reused.
  if (with_path.lord_path.empty()) with_path.lord_path = lord;
  WriteBytes(System("CONFIG.DAT"), ConfigText(with_path));
}

void NightlyDirs::WritePlayers(const std::vector<PlayerRecord>& players) const {
  WriteBytes(Lord("PLAYER.DAT"), RecordBytes(players));
}

// Writes the same file the program keeps its countdown in, so a test can start in the middle of a
// count instead of running the nights before it.
void NightlyDirs::WriteEntries(const std::vector<WarnEntry>& entries) const {
  WriteBytes(System("VIGILORN.DAT"), RecordBytes(entries));
}

std::vector<std::string> FakeTimeArgs(const std::string& when,
                                      const std::string& program) {
  // libfaketime is preloaded straight into the program (or, in a cross
  // build, into its emulator), not through the faketime wrapper: the
  // wrapper keeps a semaphore named for its process id, and one killed
  // (a timeout, a closed terminal) leaves it behind, so that a later
  // wrapper that gets the same id fails. "x0": the clock stands still at
  // that moment, to the hundredth.
  return {std::string("LD_PRELOAD=") + VGL_FAKETIME_LIBRARY,
          "FAKETIME=" + when + " x0",
          program.empty() ? BinDir() + "/vigilorn" : program};
}

std::map<std::string, std::string> FakeTimeEnv() {
  // libfaketime is preloaded; under AddressSanitizer that trips its check
  // that it comes first.
  return {{"ASAN_OPTIONS", "verify_asan_link_order=0"}};
}

ProgramResult RunVigilorn(const std::string& dir, const std::string& when) {
  return RunProgram(kFakeTime, FakeTimeArgs(when), dir, "", FakeTimeEnv());
}

std::string CenteredLine(const std::string& text) {
  // The size check also keeps the unsigned subtraction from wrapping: text of 80 or more gets no
  // padding. An odd remainder rounds down, so the 33-character separator gets (80 - 33) / 2 = 23
  // spaces. Color codes count as characters here, so "`!Lyra" counts as 6.
  std::string pad =
      text.size() < 80 ? std::string((80 - text.size()) / 2, ' ') : "";
  return pad + text + "\r\n";
}

static std::string Separator() {
  std::string s;
  // The odd length makes the pattern begin and end with \x9d: 17 of them around 16 dashes.
  for (int i = 0; i < 33; ++i) s += i % 2 == 0 ? '\x9d' : '-';
  return s;
}

std::string LogEntryText(const std::vector<std::string>& lines) {
  std::string text = "\r\n";
  for (const auto& line : lines) text += CenteredLine(line);
  return text + CenteredLine(Separator());
}

// The name goes in as passed, color codes included, and the sentence is split over two lines that
// are centered separately.
std::string WarnLogEntry(int index, const std::string& name, int days_left) {
  return LogEntryText(
      {"Player " + std::to_string(index) + ", " + name + " was warned on " +
           kRunDate + ", at " + kRunClock + " with",
       std::to_string(days_left) + " day" + (days_left > 1 ? "s" : "") +
           " before being penalized."});
}

std::string PenaltyLogEntry(int index, const std::string& name) {
  return LogEntryText({"Player " + std::to_string(index) + ", " + name +
                       " was penalized on " + kRunDate + ", at " + kRunClock +
                       "."});
}

// The space after "dragon, " belongs to the expected bytes and counts in the centering, so
// trimming it breaks the comparison.
std::string GraceLogEntry(int index, const std::string& name) {
  return LogEntryText({"Player " + std::to_string(index) + ", " + name +
                           " would have been penalized on " + kRunDate +
                           ", at " + kRunClock + ",",
                       "But because of their efforts at killing the dragon, ",
                       "they were given another 7 days to try."});
}

std::string QuietLogEntry() {
  return LogEntryText({std::string("No players to warn or penalize on ") +
                       kRunDate + ", at " + kRunClock + "."});
}

static std::string MailSeparator() {
  std::string s = "`0";
  for (int i = 0; i < 77; ++i) s += i % 2 == 0 ? '-' : '=';
  return s;
}

static const char* kClosing =
    "`#                                        Vigilorn `@3.0";

// Shared by the warning and penalty mails. The grace mail has a shorter header and a closing line
// indented further, so it spells out both itself.
static std::string HeaderWithNotice() {
  return "`%       This is an automated message from `#Vigilorn `@"
         "- the nightly watch of this realm`%.";
}

// days is the number the player reads, and grace_pending changes only the wording. The caller adds
// the grace period: with 6 days left and grace still to come, it passes 6 + 7 = 13.
std::string WarningMail(int days, bool grace_pending) {
  return DosLines(
      {HeaderWithNotice(), MailSeparator(),
       "`#  Vigilorn `2is a program that was created to keep people from "
       "either",
       "`2  corrupting the data files of `0LORD `2or from cheating.",
       "`2  What exactly it does, is to penalize players for staying at high "
       "levels of",
       "`2  experience, without killing the dragon.  Your SysOp has chosen to "
       "use this.",
       "",
       "`2  You now have `$" + std::to_string(days) + " `2playing day" +
           (days > 1 ? "s" : "") +
           (grace_pending ? " in which to kill the dragon."
                          : " in which to attempt to kill the dragon."),
       "`2  If you fail to in that time period your character will experience "
       "stiff",
       "`2  penalties.  (`%NOT `0JUST `2Money penalties!)", kClosing, ""});
}

std::string GraceMail() {
  return DosLines(
      {"`%       This is an automated message from `#Vigilorn`%.",
       MailSeparator(),
       "`2  Your 7 days warning are now up.  However, your SysOp has decided "
       "to allow",
       "`2  you to get another 7 days grace period, for your efforts at "
       "killing the",
       "`2  dragon.",
       "`#                                          Vigilorn `@3.0", ""});
}

std::string PenaltyMail(const std::vector<std::string>& notice_lines,
                        bool more_days) {
  std::vector<std::string> lines = {
      HeaderWithNotice(),
      MailSeparator(),
      "`2  You didn't heed the warnings of `#Vigilorn`2, so you have now been",
      "`2  penalized for it.  The SysOp has chosen to penalize you in the "
      "following",
      "`2  way(s):",
      ""};
  // The notices go in unchanged and in order, so the caller supplies their color codes and
  // indentation.
  lines.insert(lines.end(), notice_lines.begin(), notice_lines.end());
  if (more_days) {
    lines.push_back("");
    lines.push_back(
        "`2  You now have `%7 `2more days in which to attempt to kill the "
        "dragon.");
  }
  lines.push_back(kClosing);
  lines.push_back("");
  return DosLines(lines);
}

// Breaks at the last space within the first width characters and drops that space, so each stretch
// to be broken needs one there. Text of exactly width is broken too unless it ends in a space: at
// width 10, "aaaa bbbbb" becomes "aaaa" and "bbbbb", while "aaaa bbbb " stays whole. The two-space
// indent is not counted in width, but color codes are. Empty text still gives one line, the bare
// indent.
std::vector<std::string> WrapLines(std::string text, size_t width) {
  std::vector<std::string> lines;
  while (text.size() > width || (text.size() == width && text.back() != ' ')) {
    size_t b = text.rfind(' ', width - 1);
    lines.push_back("  " + text.substr(0, b));
    text.erase(0, b + 1);
  }
  lines.push_back("  " + text);
  return lines;
}

std::string NewsEntry(const std::string& story) {
  std::vector<std::string> lines = {
      "`.                         `#Vigilorn `%Message"};
  // Each story gets its own heading and footer, so a penalty that makes two news items is expected
  // as two entries joined together.
  for (const auto& line : WrapLines(story, 71)) lines.push_back(line);
  lines.push_back("`.                                `2-`0=`2-`0=`2-`0=`2-");
  return DosLines(lines);
}

// index counts from 0, and players must reach the end of that record, as the copy is unchecked.
PlayerRecord RecordOf(const std::string& players, int index) {
  PlayerRecord r;
  std::copy_n(players.begin() + index * kPlayerRecordSize, kPlayerRecordSize,
              r.Bytes.begin());
  return r;
}

void PutRecordOf(const NightlyDirs& d, int index, const PlayerRecord& r) {
  std::string players = ReadBytes(d.Lord("PLAYER.DAT"));
  // Swapping one record's length of bytes for another record keeps the later ones at their
  // offsets. An index equal to the record count appends; a larger one makes replace throw
  // std::out_of_range before the file is written.
  players.replace(index * kPlayerRecordSize, kPlayerRecordSize, RecordBytes(r));
  WriteBytes(d.Lord("PLAYER.DAT"), players);
}
