// The five programs together on one installation's files, as a sysop uses
// them: vglsetup's first run and later changes, the nightly run over several
// nights, corrections with vgledit, and an upgrade with vglconv and vglinst.
// The interactive programs are typed at on a real terminal; the nightly runs
// have their clock frozen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/nightly_support.h"
#include "tests/term_harness.h"
#include "tests/test_support.h"

namespace {

std::string Program(const std::string& name) { return BinDir() + "/" + name; }

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// The warning list with the bytes behind each text's length zeroed: they
// carry no meaning, and an edited name leaves the old name's tail there.
std::string Significant(std::string list) {
  for (size_t at = 0; at + kWarnEntrySize <= list.size();
       at += kWarnEntrySize) {
    for (size_t field : {size_t{0}, size_t{262}}) {
      size_t length = static_cast<uint8_t>(list[at + field]);
      for (size_t i = length + 1; i < 256; ++i) list[at + field + i] = '\0';
    }
  }
  return list;
}

// The value column of a settings-menu entry (from column 38).
std::string MenuValue(const Screen& s, char letter) {
  std::string tag = std::string("<") + letter + "> ";
  for (int row = 0; row < 25; ++row) {
    std::string text = s.RowText(row);
    if (text.compare(0, 4, tag) == 0) {
      return text.size() > 37 ? text.substr(37) : "";
    }
  }
  return "?";
}

// Waits for needle, then types text literally, then Enter when asked. With
// until_gone, waits for the screen to move on from needle.
void Answer(TermSession& term, const std::string& needle,
            const std::string& text, bool enter = false,
            bool until_gone = true) {
  ASSERT_TRUE(term.WaitForText(needle)) << needle << "\n"
                                        << term.Capture().Text();
  if (!text.empty()) term.Type(text);
  if (enter) term.SendKey("Enter");
  if (!until_gone) return;
  for (int i = 0; i < 250; ++i) {
    if (term.Capture().Text().find(needle) == std::string::npos) return;
    usleep(20 * 1000);
  }
  FAIL() << "still shown: " << needle << "\n" << term.Capture().Text();
}

void ExpectExit(TermSession& term) {
  ASSERT_TRUE(term.WaitForExit()) << term.Capture().Text();
  EXPECT_EQ(term.exit_code(), 0);
}

const char* const kMenuTop = "These are your current settings:";

// The questions of the first run up to the penalties.
void AnswerFirstQuestions(TermSession& term, const std::string& lord_path) {
  Answer(term, "What Is The Path To Your LORD Directory --> ", lord_path, true);
  Answer(term, "What Is Your Name/Alias", "Sysop Sam", true);
  Answer(term, "What Is The Name Of Your BBS?", "The Den", true);
  Answer(term, "Extra 7 Days Of Grace Period", "y");
  Answer(term, "Is Recommended --> ", "15,000,000", true);
  Answer(term, "Completely Reset A User", "n");
  Answer(term, "Force The User To Kill", "n");
  Answer(term, "Randomly Set The User's Level", "n");
}

// LORD's directory is a host path, which the nightly run needs here: the
// maintenance option is refused (MAINT.BAT could not change back to it),
// with the other ways to start the night.
void AnswerMaintenanceRefused(TermSession& term) {
  Answer(term, "NOTE : This Only Works In LORD 3.55+ --> ", "y", false, false);
  ASSERT_TRUE(term.WaitForText("Which Cannot Change Back To"))
      << term.Capture().Text();
  ASSERT_TRUE(term.WaitForText("< EnTeR >")) << term.Capture().Text();
  term.SendKey("Enter");
}

// A later vglsetup shows the option off and saves without a block.
void SaveWithMaintenanceOff(const std::string& dir) {
  TermSession term(Program("vglsetup"), {}, dir);
  ASSERT_TRUE(term.WaitForText(kMenuTop)) << term.Capture().Text();
  Screen s = term.Capture();
  EXPECT_EQ(MenuValue(s, 'P'), "N");
  EXPECT_EQ(MenuValue(s, 'T'), "Not Needed");
  term.Type("s");
  ExpectExit(term);
}

std::string Story3(const std::string& name) {
  return "`2It seems that `0" + name +
         " `2woke up this morning, considerably weaker!  Apparently that much "
         "power isn't good for the muscles!";
}

const char* const kStory8AndHe =
    "`2Not to mention that he seems to be haunted by `6Sprites`2, now!  His "
    "armour mystically changed!  The `6Sprites `2must be attracted to that "
    "much power!";

// The players of the sample LORD, every one having played on day stamp.
std::vector<PlayerRecord> Players(int16_t stamp) {
  return {MakePlayer("Barak", "Bob Smith", 12, 20000000, stamp),
          MakePlayer("Pip", "Pip Low", 3, 100, stamp),
          MakePlayer("Violet", "Vi Green", 10, 16000000, stamp, 5),
          MakePlayer("Torvald", "Tor Vald", 11, 18000000, stamp)};
}

// A fresh installation: the first run's answers become CONFIG.DAT, and
// LORD's MAINT.BAT gets no block for LORD's host path; the nightly runs
// follow exactly those settings; the editor's changes steer the next night;
// a later save leaves MAINT.BAT as LORD had it.
TEST(Integration, FreshInstallSettingsNightsAndEdits) {
  NightlyDirs d;
  const std::string maint = DosLines({"@ECHO OFF", "REM LORD maintenance"});
  WriteBytes(d.Lord("MAINT.BAT"), maint);
  d.WritePlayers(Players(100));

  {
    SCOPED_TRACE("vglsetup, first run");
    TermSession term(Program("vglsetup"), {}, d.system);
    AnswerFirstQuestions(term, d.lord);
    Answer(term, "Decrease The User's Strength", "y");
    Answer(term, "Decrease The User's Defense", "n");
    Answer(term, "Strength, WITHOUT Changing Its Name", "y");
    Answer(term, "decrease the user's armour", "n");
    Answer(term, "Decrease The User's Armour", "y");
    Answer(term, "Penalize Users That Are Level 6", "n");
    AnswerMaintenanceRefused(term);
    ASSERT_TRUE(term.WaitForText(kMenuTop)) << term.Capture().Text();
    EXPECT_EQ(MenuValue(term.Capture(), 'P'), "N");
    term.Type("s");
    ExpectExit(term);
  }
  EXPECT_EQ(Listing(d.system), std::vector<std::string>{"CONFIG.DAT"});
  const std::string lord = d.lord;
  EXPECT_EQ(ReadBytes(d.System("CONFIG.DAT")),
            DosLines({lord, "358", "The Den", "Sysop Sam", "Y", "0",
                      "15,000,000", "N"}));
  EXPECT_EQ(ReadBytes(d.Lord("MAINT.BAT")), maint);

  // Two nights: the three players above 15,000,000 are warned, Pip is not.
  std::string log, mail0, mail2, mail3;
  for (int16_t night = 0; night < 2; ++night) {
    SCOPED_TRACE("night " + std::to_string(night + 1));
    d.WritePlayers(Players(100 + night));
    ProgramResult r = RunVigilorn(d.system);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    int days = 7 - night;
    log += WarnLogEntry(0, "Barak", days) + WarnLogEntry(2, "Violet", days) +
           WarnLogEntry(3, "Torvald", days);
    mail0 += WarningMail(days, false);
    mail2 += WarningMail(days, false);
    mail3 += WarningMail(days, false);
    EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")), log);
    EXPECT_EQ(ReadBytes(d.Lord("Mail0.DAT")), mail0);
    EXPECT_EQ(ReadBytes(d.Lord("Mail2.DAT")), mail2);
    EXPECT_EQ(ReadBytes(d.Lord("Mail3.DAT")), mail3);
    EXPECT_EQ(ReadBytes(d.Lord("PLAYER.DAT")),
              RecordBytes(Players(100 + night)));
    EXPECT_EQ(ReadBytes(d.System("VIGILORN.DAT")),
              RecordBytes(std::vector<WarnEntry>{
                  MakeEntry("Barak", "Bob Smith", days, 100 + night),
                  MakeEntry("Violet", "Vi Green", days, 100 + night),
                  MakeEntry("Torvald", "Tor Vald", days, 100 + night)}));
  }
  EXPECT_FALSE(PathExists(d.Lord("LOGNOW.TXT")));

  {
    // Barak gets one day left, Violet is renamed "X", Torvald is deleted.
    SCOPED_TRACE("vgledit");
    TermSession term(Program("vgledit"), {}, d.system);
    Answer(term, "Player's Real Name: Bob Smith", "c");
    Answer(term, "Days Before Being Penalized: 6", "", false, false);
    term.SendKey("BSpace");
    term.Type("1");
    term.SendKey("Enter");
    ASSERT_TRUE(term.WaitForText("<C> Days Before Being Penalized: 1"))
        << term.Capture().Text();
    term.Type(">");
    Answer(term, "Player's Real Name: Vi Green", "a");
    ASSERT_TRUE(term.WaitForText("Player's Name: Violet"));
    for (int i = 0; i < 6; ++i) term.SendKey("BSpace");
    term.Type("X");
    term.SendKey("Enter");
    Answer(term, "Player's Real Name: Tor Vald", "x", false, false);
    Answer(term, "Are You Sure [y/N]?", "y");
    ASSERT_TRUE(term.WaitForText("Player's Real Name: Bob Smith"))
        << term.Capture().Text();
    term.SendKey("Escape");
    ExpectExit(term);
  }
  EXPECT_EQ(Significant(ReadBytes(d.System("VIGILORN.DAT"))),
            RecordBytes(
                std::vector<WarnEntry>{MakeEntry("Barak", "Bob Smith", 1, 101),
                                       MakeEntry("X", "Vi Green", 6, 101)}));

  {
    // Barak is penalized with 3, 5 and 8; the "X" entry counts down in
    // silence; Torvald, deleted, gets a new entry and his first warning.
    SCOPED_TRACE("night 3");
    d.WritePlayers(Players(102));
    ProgramResult r = RunVigilorn(d.system);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("Now Penalizing Player 0, Barak."), std::string::npos)
        << r.out;
    std::vector<PlayerRecord> players = Players(102);
    PutInt16(players[0].Bytes, kStrength, 1000);
    PutInt16(players[0].Bytes, kWeaponNumber, 12);
    PutInt16(players[0].Bytes, kArmourNumber, 12);
    PutText(players[0].Bytes, kArmourName, "Magic Protection");
    EXPECT_EQ(ReadBytes(d.Lord("PLAYER.DAT")), RecordBytes(players));
    EXPECT_EQ(
        ReadBytes(d.System("VIGILORN.LOG")),
        log + PenaltyLogEntry(0, "Barak") + WarnLogEntry(3, "Torvald", 7));
    EXPECT_EQ(ReadBytes(d.Lord("Mail0.DAT")),
              mail0 + PenaltyMail({"`$      You have had your strength "
                                   "decreased",
                                   "`0  And Your weapon feels different",
                                   "`0  And You now have a lesser armour"},
                                  true));
    EXPECT_EQ(ReadBytes(d.Lord("Mail2.DAT")), mail2);
    EXPECT_EQ(ReadBytes(d.Lord("Mail3.DAT")), mail3 + WarningMail(7, false));
    EXPECT_EQ(ReadBytes(d.Lord("LOGNOW.TXT")),
              NewsEntry(Story3("Barak")) + NewsEntry(kStory8AndHe));
    EXPECT_EQ(Significant(ReadBytes(d.System("VIGILORN.DAT"))),
              RecordBytes(std::vector<WarnEntry>{
                  MakeEntry("Barak", "Bob Smith", 8, 102),
                  MakeEntry("X", "Vi Green", 5, 102),
                  MakeEntry("Torvald", "Tor Vald", 7, 102)}));
  }

  {
    SCOPED_TRACE("vglsetup, saved again");
    SaveWithMaintenanceOff(d.system);
  }
  EXPECT_EQ(ReadBytes(d.System("CONFIG.DAT")),
            DosLines({lord, "358", "The Den", "Sysop Sam", "Y", "0",
                      "15,000,000", "N"}));
  EXPECT_EQ(ReadBytes(d.Lord("MAINT.BAT")), maint);
  EXPECT_EQ(Listing(d.lord),
            (std::vector<std::string>{"LOGNOW.TXT", "MAINT.BAT", "Mail0.DAT",
                                      "Mail2.DAT", "Mail3.DAT", "PLAYER.DAT"}));
}

// The first 262 bytes of an entry: the earlier version's form.
std::string OldEntry(const std::string& name, int16_t days_left, int16_t stamp,
                     uint8_t tried = 0, uint8_t grace = 0) {
  return RecordBytes(MakeEntry(name, "", days_left, stamp, tried, grace))
      .substr(0, 262);
}

// An earlier installation brought up to date: vglconv, then vglinst with its
// path question, then vglsetup shows the result, and the next night goes on
// with the old countdowns, finding the entries by their real names.
TEST(Integration, UpgradeKeepsTheCountdowns) {
  NightlyDirs d;  // MAINT.BAT holds "@echo off"
  d.WritePlayers(Players(100));
  WriteBytes(d.System("CONFIG.DAT"),
             DosLines({d.lord, "358", "Sysop Sam", "The Den", "Y"}));
  WriteBytes(d.System("VIGILORN.DAT"), OldEntry("Barak", 3, 100) +
                                           OldEntry("Gone", 5, 100) +
                                           OldEntry("Violet", 1, 100, 1, 0));

  ProgramResult conv = RunProgram(Program("vglconv"), {}, d.system, "");
  ASSERT_EQ(conv.exit_code, 0) << conv.err;
  EXPECT_EQ(conv.out, "");
  const std::vector<std::string> seven = {
      d.lord, "358", "The Den", "Sysop Sam", "Y", "", "15,000,000"};
  EXPECT_EQ(ReadBytes(d.System("CONFIG.DAT")), DosLines(seven));

  {
    SCOPED_TRACE("vglinst");
    TermSession term(Program("vglinst"), {}, d.system);
    // LORD's host path: no question for MAINT.BAT, which could not change
    // back to it; the note waits for Enter.
    ASSERT_TRUE(term.WaitForText("Which Cannot Change Back To"))
        << term.Capture().Text();
    EXPECT_EQ(term.Capture().Text().find("Enter The Path"), std::string::npos);
    term.SendKey("Enter");
    ExpectExit(term);
  }
  EXPECT_EQ(Listing(d.system),
            (std::vector<std::string>{"CONFIG.DAT", "VIGILORN.DAT"}));
  const std::string lord = d.lord;
  std::vector<std::string> ten = seven;  // eight lines: the option off
  ten.insert(ten.end(), {"N"});
  EXPECT_EQ(ReadBytes(d.System("CONFIG.DAT")), DosLines(ten));
  EXPECT_EQ(ReadBytes(d.Lord("MAINT.BAT")), DosLines({"@echo off"}));
  EXPECT_EQ(Significant(ReadBytes(d.System("VIGILORN.DAT"))),
            RecordBytes(std::vector<WarnEntry>{
                MakeEntry("Barak", "Bob Smith", 3, 100),
                MakeEntry("Violet", "Vi Green", 1, 100, 1, 0)}));

  {
    SCOPED_TRACE("vglsetup");
    TermSession term(Program("vglsetup"), {}, d.system);
    ASSERT_TRUE(term.WaitForText(kMenuTop)) << term.Capture().Text();
    Screen s = term.Capture();
    std::string values;
    for (char letter : std::string("DFGHIJKLMNOP")) {
      values += MenuValue(s, letter);
    }
    EXPECT_EQ(values, "YNNNYNYNNYNN");
    EXPECT_EQ(MenuValue(s, 'A'), lord);
    EXPECT_EQ(MenuValue(s, 'B'), "Sysop Sam");
    EXPECT_EQ(MenuValue(s, 'C'), "The Den");
    EXPECT_EQ(MenuValue(s, 'E'), "15,000,000");
    EXPECT_EQ(MenuValue(s, 'T'), "Not Needed");
    term.Type("q");
    Answer(term, "Abort Changes?  Are You Sure [y/N]?", "y", false, false);
    ExpectExit(term);
  }
  EXPECT_EQ(ReadBytes(d.System("CONFIG.DAT")), DosLines(ten));

  // Barak counts on from 3; Violet's last day gives her the grace period
  // the old list says she earned.
  d.WritePlayers(Players(101));
  ProgramResult r = RunVigilorn(d.system);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")),
            WarnLogEntry(0, "Barak", 2) + GraceLogEntry(2, "Violet") +
                WarnLogEntry(3, "Torvald", 7));
  EXPECT_EQ(ReadBytes(d.Lord("Mail0.DAT")), WarningMail(2, false));
  EXPECT_EQ(ReadBytes(d.Lord("Mail2.DAT")), GraceMail());
  EXPECT_EQ(ReadBytes(d.Lord("Mail3.DAT")), WarningMail(7, false));
  EXPECT_EQ(ReadBytes(d.Lord("PLAYER.DAT")), RecordBytes(Players(101)));
  EXPECT_EQ(Significant(ReadBytes(d.System("VIGILORN.DAT"))),
            RecordBytes(std::vector<WarnEntry>{
                MakeEntry("Barak", "Bob Smith", 2, 101),
                MakeEntry("Violet", "Vi Green", 8, 101, 1, 1),
                MakeEntry("Torvald", "Tor Vald", 7, 101)}));
}

// LORD's files in lower case and the directories typed in lower case with a
// trailing backslash: every program finds the files that are there, adds to
// them under their own names, and creates new ones as the system spells
// them.
TEST(Integration, LowerCaseLordFiles) {
  NightlyDirs d;
  std::remove(d.Lord("MAINT.BAT").c_str());
  const std::string maint = DosLines({"@echo off", "rem lord"});
  WriteBytes(d.Lord("maint.bat"), maint);
  WriteBytes(d.Lord("player.dat"), RecordBytes(Players(100)));
  WriteBytes(d.Lord("mail0.dat"), DosLines({"`2Old mail"}));
  WriteBytes(d.Lord("lognow.txt"), DosLines({"`2Old news"}));
  d.WriteEntries({MakeEntry("Barak", "Bob Smith", 1, 99)});

  {
    SCOPED_TRACE("vglsetup, first run");
    TermSession term(Program("vglsetup"), {}, d.system);
    AnswerFirstQuestions(term, Lower(d.lord) + "\\");
    Answer(term, "Decrease The User's Strength", "n");
    Answer(term, "Decrease The User's Defense", "y");
    Answer(term, "Strength, WITHOUT Changing Its Name", "n");
    Answer(term, "Strength, AND Change Its Name, After", "y");
    Answer(term, "decrease the user's armour", "y");
    Answer(term, "Penalize Users That Are Level 6", "n");
    AnswerMaintenanceRefused(term);
    ASSERT_TRUE(term.WaitForText(kMenuTop)) << term.Capture().Text();
    term.Type("s");
    ExpectExit(term);
  }
  // A host path keeps the case it was typed in.
  const std::string lord = Lower(d.lord);
  EXPECT_EQ(ReadBytes(d.System("CONFIG.DAT")),
            DosLines({lord, "467", "The Den", "Sysop Sam", "Y", "0",
                      "15,000,000", "N"}));
  EXPECT_EQ(ReadBytes(d.Lord("maint.bat")), maint);

  WriteBytes(d.Lord("player.dat"), RecordBytes(Players(101)));
  ProgramResult r = RunVigilorn(d.system);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::vector<PlayerRecord> players = Players(101);
  PutInt16(players[0].Bytes, kDefense, 800);
  PutInt16(players[0].Bytes, kWeaponNumber, 12);
  PutText(players[0].Bytes, kWeaponName, "Crystal Shard");
  PutInt16(players[0].Bytes, kArmourNumber, 12);
  EXPECT_EQ(ReadBytes(d.Lord("player.dat")), RecordBytes(players));
  EXPECT_EQ(ReadBytes(d.Lord("mail0.dat")),
            DosLines({"`2Old mail"}) +
                PenaltyMail({"`$      You have had your defense decreased",
                             "`0  And You now have a lesser weapon",
                             "`0  And Your armour feels different"},
                            true));
  EXPECT_EQ(ReadBytes(d.Lord("Mail2.DAT")), WarningMail(7, false));
  EXPECT_EQ(ReadBytes(d.Lord("lognow.txt")),
            DosLines({"`2Old news"}) +
                NewsEntry("`0Barak `2can't seem to defend himself as well!  "
                          "Apparently that much power is just too painful!") +
                NewsEntry("`2Not to mention that he seems to be haunted by "
                          "`@Demons`2, now!  His weapon mystically changed!  "
                          "The `@Demons `2must be attracted to that much "
                          "power!"));
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")),
            PenaltyLogEntry(0, "Barak") + WarnLogEntry(2, "Violet", 7) +
                WarnLogEntry(3, "Torvald", 7));
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.DAT")),
            RecordBytes(std::vector<WarnEntry>{
                MakeEntry("Barak", "Bob Smith", 8, 101),
                MakeEntry("Violet", "Vi Green", 7, 101),
                MakeEntry("Torvald", "Tor Vald", 7, 101)}));

  {
    SCOPED_TRACE("vglsetup, saved again");
    SaveWithMaintenanceOff(d.system);
  }
  EXPECT_EQ(ReadBytes(d.Lord("maint.bat")), maint);
  EXPECT_EQ(Listing(d.lord),
            (std::vector<std::string>{"Mail2.DAT", "Mail3.DAT", "lognow.txt",
                                      "mail0.dat", "maint.bat", "player.dat"}));
}

}  // namespace
