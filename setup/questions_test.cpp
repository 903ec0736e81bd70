// Tests of the question screens: the title, each question's texts and
// colours, its answer rules, and the maintenance and directory questions
// with and without LORD's MAINT.BAT.
#include "setup/questions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "lib/program_dir.h"
#include "setup/config_settings.h"
#include "tests/setup_support.h"

namespace {

using Questions = SetupTest;
using namespace std::string_literals;

// Cuts the text at each CR LF and always adds what follows the last one, even when that is empty:
// "a\r\nb\r\n" gives "a", "b" and "", and an empty text gives one empty line. A caller that counts
// lines must reckon with that extra entry.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The condition sets end before the body or the step reads it, and the step moves start past
  // both bytes of the line end.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

// The ten lines are three of product lettering, four of SETUP, a blank, the version line and a
// blank. Each of them is ended, so SplitLines gives eleven entries. A line added to ShowSetupTitle
// changes the count here and the offsets that follow.
TEST_F(Questions, TitleIsTheLetteringsAndTheVersionLine) {
  ShowSetupTitle();
  EXPECT_EQ(rec_.clears, 1);
  std::vector<std::string> lines = SplitLines(rec_.text);
  // An ASSERT, because the checks below index the vector up to entry 10 and would read beyond a
  // shorter one.
  ASSERT_EQ(lines.size(), 11u);  // ten lines, then nothing after the last end
  EXPECT_EQ(lines[10], "");
  // Three lines of the product's lettering, four of SETUP, each in its
  // colour and within 72 columns.
  const int colours[] = {1, 5, 13, 15, 13, 5, 1};
  // An offset into the whole recorded text. Each round adds the line's length and 2 for its CR LF,
  // so after the seven lettering lines it stands at the first blank line.
  size_t pos = 0;
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(lines[i].empty());
    EXPECT_LE(lines[i].size(), 72u);
    ExpectColour(pos, lines[i], colours[i]);
    pos += lines[i].size() + 2;
  }
  ExpectPieces(
      pos, {Blank(), ClassLn("               Vigilorn Setup Version 3.0", 10),
            Blank()});
  // The leading blanks keep the colour of the lettering's last line.
  ExpectColour(pos + 2, "               ", 1);
}

// One question with the keys that answer it and what must come of them. The screen, the echo and
// the stored value are checked separately, so a failure tells which of the three went wrong.
struct QuestionCase {
  const char* name;
  // A std::function, so that a question with a further parameter can be wrapped in a lambda, as
  // AskDecreaseStrength is with its with_title.
  std::function<void(ConfigSettings&)> ask;
  std::vector<Piece> screen;  // after the title
  // A std::string and not a C string, because the grace period's keys hold a zero byte that must
  // count as a key.
  std::string keys;
  std::string echo;  // what the input writes after the prompt
  // Called after the question has run. It reads settings_ at that moment, so it sees the new
  // answer and not the fresh settings the case began with.
  std::function<std::string()> stored;
  std::string want;
};

// The nine-character wants hold one place for each penalty selection, with '-' where the answer
// leaves a selection alone. A Y to one of the first three turns all the others to N. A Y to 4 or 5
// turns only the first three off. A Y to 6 or 7 also turns off the other of that pair, and 8 and 9
// do the same: "NNN--YN--" is a Y to selection 6.
TEST_F(Questions, EachQuestionShowsItsTextsAndStoresTheAnswer) {
  const std::string title = TitleText();
  // Keys that are no answer are mixed in on purpose. The grace question passes over Enter, space,
  // q, the zero byte and H before y counts, which shows that Enter picks no default. The LORD path
  // needs a second Enter for its note, as that directory has no PLAYER.DAT, and its trailing slash
  // stays because only a backslash is removed.
  const QuestionCase cases[] = {
      {"LORD path",
       AskLordPath,
       {Class("What Is The Path To Your LORD Directory --> ", 11)},
       "/srv/doors/lord/\r\r",
       "/srv/doors/lord/\r\n\r\n"
       "There Is No PLAYER.DAT In That Directory: Check The Path.\r\n"
       "< EnTeR > ",
       [this] { return settings_.LordPath; },
       "/srv/doors/lord/"},
      {"sysop",
       AskSysopName,
       {ClassLn("What Is Your Name/Alias You Go By On Your BBS?", 9),
        Color("--> ", 15)},
       "Sysop Sam\r",
       "Sysop Sam\r\n",
       [this] { return settings_.SysopName; },
       "Sysop Sam"},
      {"BBS",
       AskBbsName,
       {ClassLn("What Is The Name Of Your BBS?", 9), Color("--> ", 15)},
       "The Den\r",
       "The Den\r\n",
       [this] { return settings_.BbsName; },
       "The Den"},
      {"grace",
       AskGracePeriod,
       {ClassLn("Would You Like To Give The User An Extra 7 Days Of Grace "
                "Period, If",
                10),
        ClassLn("They At Least Attempt To Kill The Dragon, After Receiving A "
                "Warning From",
                10),
        Class("Vigilorn? --> ", 13)},
       "\r q\0Hy"s,
       "",
       [this] { return settings_.GracePeriod; },
       "Y"},
      {"threshold",
       AskWarnThreshold,
       {ClassLn("At How Much Experience Should Vigilorn Start Warning The "
                "User?",
                15),
        ClassLn("The Amount Required For Level 12 Is 10,000,000.  15,000,000 "
                "Experience",
                15),
        Class("Is Recommended --> ", 15)},
       "15,000,000\r",
       "15,000,000\r\n",
       [this] { return settings_.WarnThreshold; },
       "15,000,000"},
      {"reset",
       AskResetUser,
       {ClassLn("Would You Like Vigilorn To Completely Reset A User, As A "
                "Penalty,",
                13),
        Class("After His/Her 7 Days Of Warning? --> ", 13)},
       "y",
       "",
       [this] { return Selections(); },
       "YNNNNNNNN"},
      {"force kill",
       AskForceKillDragon,
       {ClassLn("Would You Like Vigilorn To Automatically Force The User To "
                "Kill",
                12),
        Class("The Dragon, After His/Her 7 Days Of Warning? --> ", 12)},
       "Y",
       "",
       [this] { return Selections(); },
       "NYNNNNNNN"},
      {"random",
       AskRandomStats,
       {ClassLn("Would You Like Vigilorn To Randomly Set The User's Level", 10),
        Class("And Stats, After His/Her 7 Days Of Warning? --> ", 10)},
       "y",
       "",
       [this] { return Selections(); },
       "NNYNNNNNN"},
      {"strength",
       [](ConfigSettings& s) { AskDecreaseStrength(s, true); },
       {ClassLn("Would You Like Vigilorn To Decrease The User's Strength", 14),
        Class("After His/Her 7 Days Of Warning? --> ", 14)},
       "y",
       "",
       [this] { return Selections(); },
       "NNNY-----"},
      {"defense",
       AskDecreaseDefense,
       {ClassLn("Would You Like Vigilorn To Decrease The User's Defense", 11),
        Class("After His/Her 7 Days Of Warning? --> ", 11)},
       "y",
       "",
       [this] { return Selections(); },
       "NNN-Y----"},
      {"weapon strength",
       AskDecreaseWeaponStrength,
       {ClassLn("Would You Like Vigilorn To Decrease The User's Weapon", 13),
        ClassLn("Strength, WITHOUT Changing Its Name, After His/Her 7 Days Of",
                13),
        Class("Warning? --> ", 13)},
       "y",
       "",
       [this] { return Selections(); },
       "NNN--YN--"},
      {"weapon",
       AskDecreaseWeapon,
       {ClassLn("Would You Like Vigilorn To Decrease The User's Weapon", 15),
        Class("Strength, AND Change Its Name, After His/Her 7 Days Of "
              "Warning? --> ",
              15)},
       "y",
       "",
       [this] { return Selections(); },
       "NNN--NY--"},
      {"armour strength",
       AskDecreaseArmourStrength,
       {ClassLn("Would you like Vigilorn to decrease the user's armour", 12),
        ClassLn("strength, WITHOUT changing its name, after his/her 7 days of",
                12),
        Class("warning? --> ", 12)},
       "y",
       "",
       [this] { return Selections(); },
       "NNN----YN"},
      {"armour",
       AskDecreaseArmour,
       {ClassLn("Would You Like Vigilorn To Decrease The User's Armour", 10),
        Class("Strength, AND Change Its Name, After His/Her 7 Days Of "
              "Warning? --> ",
              10)},
       "y",
       "",
       [this] { return Selections(); },
       "NNN----NY"},
      {"low levels",
       AskPenalizeLowLevels,
       {ClassLn("Do you wish Vigilorn To Penalize Users That Are Level 6", 11),
        Class("Or Below?  (Select No If Your LORD Is Unregistered) --> ", 11)},
       "zn",
       "",
       [this] { return settings_.PenalizeLowLevels; },
       "N"},
  };
  for (const QuestionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh settings for each case: the penalty answers change one another's selections, so a Y
    // left from the case before would alter the next result.
    settings_ = ConfigSettings{};
    // The checks on clears and next_key count from zero in each case, so they depend on this call
    // starting the record anew.
    Script(c.keys);
    c.ask(settings_);
    EXPECT_EQ(rec_.clears, 1);
    // The question's own pieces are looked for from the title's length on, so with a different
    // title the offsets below would mean nothing. The ASSERT ends the whole test, and later cases
    // do not run.
    ASSERT_EQ(rec_.text.substr(0, title.size()), title);
    size_t end = ExpectPieces(title.size(), c.screen);
    // The cursor waits right after the prompt: only the echo follows.
    EXPECT_EQ(rec_.text.substr(end), c.echo);
    // Every key must have been read. In the single-key questions the valid key comes last, so this
    // also shows that the ones before it were taken and dropped.
    EXPECT_EQ(rec_.next_key, c.keys.size());
    EXPECT_EQ(c.stored(), c.want);
  }
}

// With with_title false AskPenalty leaves out ShowSetupTitle. The screen is therefore not cleared,
// and the question starts at offset 0 of the text.
TEST_F(Questions, StrengthUnderTheGroupHeadingHasNoTitle) {
  Script("n");
  AskDecreaseStrength(settings_, false);
  EXPECT_EQ(rec_.clears, 0);
  ExpectPieces(0, {ClassLn("Would You Like Vigilorn To Decrease The User's "
                           "Strength",
                           14),
                   Class("After His/Her 7 Days Of Warning? --> ", 14)});
  EXPECT_EQ(settings_.DecreaseStrength, "N");
}

// What is wrong with a LORD path is told under it and waits for Enter, so
// the next question's screen cannot wipe it away, and keys typed beyond the
// 80 characters the answer holds go nowhere.
TEST_F(Questions, ALordPathWithoutPlayerFileOrCutAtItsLimitIsToldUntilEnter) {
  SKIP_UNLESS_POSIX_HOST(
      "LORD is \"C:\\LORD\" under a directory \"C:\", a POSIX host's relative "
      "path");
  MakeLord();
  const std::string no_players =
      "There Is No PLAYER.DAT In That Directory: Check The Path.\r\n";
  const std::string cut =
      "A Path Can Be At Most 80 Characters Long: Check That Yours Is "
      "Whole.\r\n";
  // Seven characters and 73 make exactly 80, the length at which AskLordPath takes the answer as
  // possibly cut. The directory does not exist either, so both notes are due, the one on the
  // length first.
  const std::string long_path = "c:\\lord" + std::string(73, 'x');  // 80
  struct Case {
    const char* name;
    // In the second case x and y arrive while the note waits for Enter and are dropped. In the
    // third the input ends by itself at the 80th character, so "more typed" and its Enter all go
    // to the wait.
    std::string keys;
    std::string stored;
    std::string notes;  // after the answer's line; "" for none
  } const cases[] = {
      {"PLAYER.DAT there", "c:\\lord\r", "c:\\lord", ""},
      {"no PLAYER.DAT", "c:\\lrod\rxy\r", "c:\\lrod", no_players},
      {"cut at 80", long_path + "more typed\r", long_path, cut + no_players},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings_ = ConfigSettings{};
    Script(c.keys);
    AskLordPath(settings_);
    EXPECT_EQ(settings_.LordPath, c.stored);
    // Every key up to the Enter is taken: none is left for the next
    // question.
    EXPECT_EQ(rec_.next_key, rec_.keys.size());
    const std::string prompt = "What Is The Path To Your LORD Directory --> ";
    const size_t answer = rec_.text.find(prompt) + prompt.size();
    const std::string after = rec_.text.substr(answer);
    // The stored path can stand for the echo because these paths are kept just as typed. The line
    // end is there even when the input stopped at its limit without an Enter.
    const std::string echo = c.stored + "\r\n";
    if (c.notes.empty()) {
      EXPECT_EQ(after, echo);
    } else {
      // The extra line end before the notes comes once, ahead of the first note, however many
      // follow. Without a note there is neither that blank line nor a wait.
      ASSERT_EQ(after, echo + "\r\n" + c.notes + "< EnTeR > ");
      // Steps over the echo and the blank line. The notes are then cut at their first CR, so
      // colour 14 is checked on the first note line.
      size_t at = answer + echo.size() + 2;
      ExpectClassColours(at, c.notes.substr(0, c.notes.find('\r')), 14);
    }
    EXPECT_EQ(rec_.clears, 1);  // the note stays until the next screen
  }
}

// On every host: the typing beyond the limit goes with the note's Enter,
// none of it into the next question.
TEST_F(Questions, KeysTypedBeyondALordPathsLimitGoNowhere) {
  // The first 80 characters fill the path, the five extra ones and the Enter belong to the note,
  // and the name is left for the next question.
  Script(std::string(85, 'x') + "\r" + "Sysop Sam\r");
  AskLordPath(settings_);
  EXPECT_EQ(settings_.LordPath, FullDirectory(std::string(80, 'x')));
  EXPECT_EQ(rec_.next_key, 86u);  // up to the Enter after the five extra
  EXPECT_NE(rec_.text.find("A Path Can Be At Most 80 Characters Long: Check "
                           "That Yours Is Whole.\r\n"
                           "There Is No PLAYER.DAT In That Directory: Check "
                           "The Path.\r\n< EnTeR > "),
            std::string::npos)
      << rec_.text;
  // Only the text is emptied. The script goes on from key 86, so AskSysopName must find the S of
  // the name as its first key.
  rec_.text.clear();
  AskSysopName(settings_);
  EXPECT_EQ(settings_.SysopName, "Sysop Sam");
  // A longer path (made full) ends only with Enter: it was not cut.
  settings_.LordPath = FullDirectory(std::string(90, 'y'));
  // The first Enter accepts the long path unchanged, the second answers the note on PLAYER.DAT.
  // The length is not exactly 80, so the note on the limit must stay away.
  Script("\r\r");
  AskLordPath(settings_);
  EXPECT_EQ(rec_.text.find("At Most 80"), std::string::npos) << rec_.text;
}

// A relative LORD path is made full from the current directory, as the
// Vigilorn directory's answer is: stored as typed, it would hold only while
// every program starts in the same place.
TEST_F(Questions, ARelativeLordPathIsMadeFull) {
  SKIP_UNLESS_POSIX_HOST("host paths start with \"/\" on POSIX hosts only");
  MakeDir(dir_.File("vgl"));
  MakeDir(dir_.File("LORD"));
  WriteBytes(dir_.File("LORD/PLAYER.DAT"), "");
  // With vgl as the current directory and LORD beside it, "..\LORD\" loses its last backslash and
  // then leads from vgl up and into LORD. The PLAYER.DAT written above can be empty, since
  // AskLordPath only asks whether it exists.
  ScopedCurrentDir in_vgl(dir_.File("vgl"));
  struct {
    const char* typed;
    std::string stored;
  } const cases[] = {
      {"..\\LORD\\", dir_.File("LORD")},
      {"../lord", dir_.File("LORD")},  // found in its real case
      {"./../vgl/../LORD", dir_.File("LORD")},
      {"", ""},
      {"c:\\lord", "c:\\lord"},  // a DOS path stays as typed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    settings_ = ConfigSettings{};
    // The second Enter is there for the cases that get a note. Where PLAYER.DAT is found it stays
    // unread, so this test does not check next_key.
    Script(std::string(c.typed) + "\r\r");
    AskLordPath(settings_);
    EXPECT_EQ(settings_.LordPath, c.stored);
  }
}

TEST_F(Questions, TextQuestionsEditTheCurrentValue) {
  settings_.BbsName = "Old Name";
  // Four backspaces take "Name" off the current value and leave "Old " with its blank, to which
  // BBS is added. An input that began empty would store "BBS".
  Script("\b\b\b\bBBS\r");
  AskBbsName(settings_);
  EXPECT_EQ(settings_.BbsName, "Old BBS");
  EXPECT_NE(rec_.text.find("--> Old Name"), std::string::npos);
}

// A DOS path whose drive names nothing here (no directory "Q:") is told,
// and kept as typed; a "C:" that is a directory here is a path like others.
TEST_F(Questions, ADriveLetterThatMeansNothingHereIsTold) {
  SKIP_UNLESS_POSIX_HOST(
      "LORD is \"C:\\LORD\" under a directory \"C:\", a POSIX host's relative "
      "path");
  Script("q:\\lord\r\r");
  AskLordPath(settings_);
  EXPECT_EQ(settings_.LordPath, "q:\\lord");
  EXPECT_EQ(rec_.next_key, rec_.keys.size());
  const std::string note =
      "A Drive Letter Means Nothing On This System: Give LORD's Directory\r\n"
      "As A Host Path, Like /srv/bbs/lord (Option A Of The Settings "
      "Menu).\r\n";
  size_t at = rec_.text.find(note);
  ASSERT_NE(at, std::string::npos) << rec_.text;
  // The Enter prompt follows the note directly, so the note on PLAYER.DAT is not shown as well: a
  // path with a meaningless drive is not looked at any further.
  EXPECT_EQ(rec_.text.find("< EnTeR >", at), at + note.size());

  // Now the directory "C:" exists and holds a LORD with its player file, so a path of the same
  // form gets no note and one Enter is enough.
  MakeLord();
  settings_ = ConfigSettings{};
  Script("c:\\lord\r");
  AskLordPath(settings_);
  EXPECT_EQ(settings_.LordPath, "c:\\lord");
  EXPECT_EQ(rec_.text.find("Drive Letter"), std::string::npos);
}

// Gives the same text to both directory questions. The LORD path keeps its case and even a program
// name at its end, while the Vigilorn directory is stored in capitals and without Vigilorn.Exe. Of
// two trailing backslashes both keep one: "c:\lord\\" becomes "c:\lord\" and "C:\LORD\".
TEST_F(Questions, OneTrailingBackslashIsRemoved) {
  SKIP_UNLESS_POSIX_HOST(
      "LORD is \"C:\\LORD\" under a directory \"C:\", a POSIX host's relative "
      "path");
  struct {
    std::string typed;
    std::string lord_path;
    std::string program_dir;
  } const cases[] = {
      {"c:\\doors\\lord\\", "c:\\doors\\lord", "C:\\DOORS\\LORD"},
      {"C:\\", "C:", "C:"},
      {"c:\\lord\\\\", "c:\\lord\\", "C:\\LORD\\"},
      {"c:\\lord", "c:\\lord", "C:\\LORD"},
      {"c:\\lord\\Vigilorn.Exe", "c:\\lord\\Vigilorn.Exe", "C:\\LORD"},
  };
  MakeLordWithMaint();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    settings_ = ConfigSettings{};
    Script(c.typed + "\r\r");  // the second Enter for a note on PLAYER.DAT
    AskLordPath(settings_);
    EXPECT_EQ(settings_.LordPath, c.lord_path);
    // AskProgramDir asks only when the option is Y and MAINT.BAT is found under the LORD path. The
    // path just typed may have none, so it is replaced before the second question.
    settings_.LordPath = kLord;
    settings_.RunInMaintenance = "Y";
    Script(c.typed + "\r");
    AskProgramDir(settings_);
    EXPECT_EQ(settings_.ProgramDir, c.program_dir);
  }
}

// LORD's MAINT.BAT runs under DOS: a path of this host (the current
// directory for an empty answer, a relative one made full) is refused with
// the other ways to start the night, and the option goes off. A UNC path is
// asked again.
TEST_F(Questions, ADirectoryTheBlockCannotChangeToIsRefused) {
  SKIP_UNLESS_POSIX_HOST("host paths start with \"/\" on POSIX hosts only");
  MakeLordWithMaint();
  const std::string refusal =
      "LORD's MAINT.BAT Runs Under DOS, Which Cannot Change To\r\n";
  // The first Enter in keys ends the answer. After a refusal the second one ends its wait; the UNC
  // case goes back to the prompt instead and needs a whole new answer.
  struct Case {
    std::string keys;
    std::string shown;  // the directory in the refusal, "" for none
    const char* option;
    const char* program_dir;
  } const cases[] = {
      {"\r\r", dir_.path(), "N", "OLD"},
      {"vgl\r\r", dir_.path() + "/vgl", "N", "OLD"},
      {"/srv/bbs/Vgl/vigilorn.exe\r\r", "/srv/bbs/Vgl", "N", "OLD"},
      {"\\\\server\\vgl\r\b\b\b\b\b\b\b\b\b\b\b\b\bE:\\VGL\r", "", "Y",
       "E:\\VGL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    settings_ = ConfigSettings{};
    settings_.LordPath = kLord;
    settings_.RunInMaintenance = "Y";
    settings_.ProgramDir = "OLD";
    // The three backspaces clear "OLD" from the input line, so that "\r" alone is an empty answer.
    // In the UNC case the refused text is again the value to edit, which is why that script erases
    // it before typing E:\VGL.
    Script(std::string(3, '\b') + c.keys);
    AskProgramDir(settings_);
    EXPECT_EQ(rec_.next_key, rec_.keys.size());
    EXPECT_EQ(settings_.RunInMaintenance, c.option);
    // A refusal leaves the old directory in place and changes only the option. Only an accepted
    // answer, as E:\VGL is, replaces it.
    EXPECT_EQ(settings_.ProgramDir, c.program_dir);
    if (c.shown.empty()) {
      EXPECT_EQ(rec_.text.find(refusal), std::string::npos);
      Next(
          "DOS Cannot Change To A UNC Path: Map A Drive Letter To It\r\n"
          "(NET USE V: \\\\SERVER\\SHARE) And Give The Path On That Drive.\r\n"
          "Please Enter The Path To Your Vigilorn Directory --> ");
    } else {
      Next(refusal + c.shown +
           "\r\n"
           "Start The Nightly Run From cron Or A systemd Timer Instead\r\n"
           "(README.md, \"vigilorn: the nightly run\"). For LORD In A DOS\r\n"
           "Emulator, Give The Emulator's DOS Path Of This Directory.\r\n"
           "\r\n< EnTeR > ");
    }
  }
}

// A threshold with letters, or beyond 32 bits, is asked again: the night
// would take "15M" as 15 and warn nearly everyone. An empty one stays.
TEST_F(Questions, AThresholdThatIsNoExperienceIsAskedAgain) {
  // The prompt is part of the text, so what is counted below is the note together with the new
  // question, and the first showing of the prompt does not count.
  const std::string again =
      "Give The Experience In Digits, Like 15,000,000 (At Most "
      "2,147,483,647).\r\n"
      "Is Recommended --> ";
  // A refused answer becomes the value to edit, so a backspace mends it: "15M" becomes "15", and
  // 2,147,483,648 with its last digit changed to 7 is the largest number accepted. In the third
  // case x and y are each refused and erased, and the empty answer then passes. Dots between the
  // digits are accepted and stored as typed.
  struct Case {
    std::string keys;
    int asked_again;
    const char* stored;
  } const cases[] = {
      {"15M\r\b\r", 1, "15"},
      {"2,147,483,648\r\b7\r", 1, "2,147,483,647"},
      {"x\r\by\r\b\r", 2, ""},
      {"\r", 0, ""},
      {"15.000.000\r", 0, "15.000.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    settings_ = ConfigSettings{};
    Script(c.keys);
    AskWarnThreshold(settings_);
    EXPECT_EQ(rec_.next_key, rec_.keys.size());
    EXPECT_EQ(settings_.WarnThreshold, c.stored);
    int shown = 0;
    for (size_t at = rec_.text.find(again); at != std::string::npos;
         at = rec_.text.find(again, at + 1)) {
      ++shown;
    }
    EXPECT_EQ(shown, c.asked_again);
  }
}

// The script holds no Enter, so the answer must be complete at the 80th key. This question has no
// note to wait at, unlike the LORD path.
TEST_F(Questions, EightyCharactersEndTheInputWithoutEnter) {
  Script(std::string(80, 'x'));
  AskSysopName(settings_);
  EXPECT_EQ(settings_.SysopName, std::string(80, 'x'));
  EXPECT_EQ(rec_.next_key, 80u);
}

// The last piece has no line end, because the key is read right behind the prompt. All of it is
// expected from the end of the title on.
const std::vector<Piece> kMaintQuestion = {
    ClassLn("Would You Like Vigilorn To Run In LORD'S Daily Maintenance?", 9),
    ClassLn("If It Does Not, It Won't Add To The Daily News File, And You Will",
            9),
    ClassLn("Need To Add The Command To Change To Your Vigilorn Directory", 9),
    ClassLn("(EX: 'CD \\DOORS\\LORD\\VGL') And Then The Command 'VIGILORN' On",
            9),
    ClassLn("Separate Lines In Your Nightly Maintenance.", 9),
    Class("NOTE : This Only Works In LORD 3.55+ --> ", 9),
};
const std::vector<Piece> kDirQuestion = {
    Class("Please Enter The Path To Your Vigilorn Directory --> ", 12)};

// A Y leads on to the directory only when the question came from the menu. In that case the text
// holds title, question, title again and the directory prompt, with nothing between them, since
// the Y is not echoed.
TEST_F(Questions, MaintenanceQuestionWithMaintBat) {
  SKIP_UNLESS_POSIX_HOST(
      "LORD is \"C:\\LORD\" under a directory \"C:\", a POSIX host's relative "
      "path");
  MakeLordWithMaint();
  const std::string title = TitleText();
  struct {
    bool from_menu;
    std::string keys;
    const char* answer;
    bool asks_dir;
  } const cases[] = {
      {false, "xy", "Y", false},
      {false, "n", "N", false},
      {true,
       "\ry"
       "c:\\vgl\\\r",
       "Y", true},
      {true, "N", "N", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    settings_ = ConfigSettings{};
    // The path must lead to the LORD made above: without its MAINT.BAT the question is not asked,
    // and with a directory the block cannot reach a Y would be turned back into N.
    settings_.LordPath = kLord;
    Script(c.keys);
    AskRunInMaintenance(settings_, c.from_menu);
    EXPECT_EQ(settings_.RunInMaintenance, c.answer);
    size_t end = ExpectPieces(title.size(), kMaintQuestion);
    if (c.asks_dir) {
      EXPECT_EQ(rec_.clears, 2);
      EXPECT_EQ(rec_.text.substr(end, title.size()), title);
      end = ExpectPieces(end + title.size(), kDirQuestion);
      // The echo shows the path as typed, while the stored one below is in capitals and has lost
      // its backslash.
      EXPECT_EQ(rec_.text.substr(end), "c:\\vgl\\\r\n");
      EXPECT_EQ(settings_.ProgramDir, "C:\\VGL");
    } else {
      EXPECT_EQ(rec_.clears, 1);
      EXPECT_EQ(rec_.text.substr(end), "");
      EXPECT_EQ(settings_.ProgramDir, "");
    }
  }
}

// Without MAINT.BAT the question is never put, and from_menu makes no difference.
TEST_F(Questions, MaintenanceQuestionWithoutMaintBat) {
  MakeLord();
  const std::string title = TitleText();
  for (bool from_menu : {false, true}) {
    settings_.LordPath = kLord;
    // Starts from Y, so that the N expected below can only come from the routine itself.
    settings_.RunInMaintenance = "Y";
    Script("yn\r");
    AskRunInMaintenance(settings_, from_menu);
    ExpectPieces(
        title.size(),
        {ClassLn("Sorry, This Only Works In LORD 3.55 And Above!!!", 9),
         Blank(), EnterPromptPiece()});
    EXPECT_EQ(settings_.RunInMaintenance, "N");
    EXPECT_EQ(rec_.next_key, 3u);  // Y and N wait for Enter too
    EXPECT_EQ(rec_.clears, 2);     // the Enter clears the screen
  }
}

// In all three cases AskProgramDir explains why no directory is needed and leaves both settings
// alone. Even an option that is on without a MAINT.BAT stays Y here, whereas AskRunInMaintenance
// would set it to N.
TEST_F(Questions, DirectoryQuestionOnlyWhenTheOptionIsOn) {
  SKIP_UNLESS_POSIX_HOST(
      "LORD is \"C:\\LORD\" under a directory \"C:\", a POSIX host's relative "
      "path");
  const std::string title = TitleText();
  struct {
    const char* name;
    bool maint_bat;
    const char* option;
    std::vector<Piece> screen;
  } const cases[] = {
      {"option off",
       true,
       "N",
       {ClassLn("This Isn't Needed Unless You Have Vigilorn Run In", 12),
        ClassLn("LORD'S Daily Maintenance.", 12), Blank(), EnterPromptPiece()}},
      {"no MAINT.BAT, option off",
       false,
       "N",
       {ClassLn("This Is Only Needed If You Have LORD 3.55 Or Above!!!", 12),
        Blank(), EnterPromptPiece()}},
      {"no MAINT.BAT, option on",
       false,
       "Y",
       {ClassLn("This Is Only Needed If You Have LORD 3.55 Or Above!!!", 12),
        Blank(), EnterPromptPiece()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeLord();
    if (c.maint_bat) {
      WriteBytes(LordFile("MAINT.BAT"), "");
    } else {
      // The LORD directory stays from case to case, so the file written for the first one has to
      // go. The result is not looked at, because by the third case there is nothing left to
      // remove.
      std::remove(LordFile("MAINT.BAT").c_str());
    }
    settings_ = ConfigSettings{};
    settings_.LordPath = kLord;
    settings_.RunInMaintenance = c.option;
    settings_.ProgramDir = "C:\\VGL";
    // A path typed here must be swallowed by the wait for Enter and not become the directory: c,
    // the colon, the backslash, x and Enter are the five keys counted below.
    Script("c:\\x\r");
    AskProgramDir(settings_);
    size_t end = ExpectPieces(title.size(), c.screen);
    EXPECT_EQ(rec_.text.substr(end), "");
    EXPECT_EQ(rec_.next_key, 5u);  // everything up to the Enter
    // One clear comes from the title and one from the Enter, as WaitForEnter is called with true
    // here. The notes under the LORD path pass false and leave the screen standing.
    EXPECT_EQ(rec_.clears, 2);
    EXPECT_EQ(settings_.ProgramDir, "C:\\VGL");
    EXPECT_EQ(settings_.RunInMaintenance, c.option);
  }
}

}  // namespace
