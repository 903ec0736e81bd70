// Tests of the first run: which questions each answer path asks, the
// selections it leaves, the maintenance questions with and without LORD's
// MAINT.BAT, and the way on into the settings_ menu.
#include "setup/first_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "setup/config_settings.h"
#include "tests/setup_support.h"

namespace {

using FirstRun = SetupTest;

// A text only its own question shows.
enum Question {
  // The values index kMarks, so both lists must keep the same order.
  kReset,
  kForceKill,
  kRandom,
  kHeading,
  kStrength,
  kDefense,
  kWeaponStrength,
  kWeapon,
  kArmourStrength,
  kArmour,
  kLowLevels,
  kMaint,
  kDir,
  // Not a question but their count; it sizes kMarks and ends the loop over the questions that must
  // not appear.
  kQuestions
};
// The comparison is case-sensitive, and two marks rely on it: the weapon and armour "WITHOUT"
// texts differ only in their capitals. The "AND Change Its Name" marks include the line break,
// because the name of the item stands on the line before.
const char* const kMarks[kQuestions] = {
    "Completely Reset A User",
    "Automatically Force The User To Kill",
    "Randomly Set The User's Level",
    "The following options can be selected either by themselves",
    "Decrease The User's Strength",
    "Decrease The User's Defense",
    "Strength, WITHOUT Changing Its Name",
    "User's Weapon\r\nStrength, AND Change Its Name",
    "strength, WITHOUT changing its name",
    "User's Armour\r\nStrength, AND Change Its Name",
    "Penalize Users That Are Level 6",
    "Run In LORD'S Daily Maintenance?",
    "Please Enter The Path To Your Vigilorn Directory",
};

// Path, name, BBS, grace period and threshold come before the penalties.
const std::string kFirstAnswers =
    "c:\\lord\\\rSysop Sam\rThe Den\ry15,000,000\r";
// The same for a LORD in the folder "lord" of the current directory, on
// every host (a relative path, made full).
const std::string kFirstAnswersHere =
    "lord\\\rSysop Sam\rThe Den\ry15,000,000\r";

struct PathCase {
  // One key for each question asked, the last one for the low-level question.
  const char* penalty_keys;     // the answers from the reset question on
  std::vector<Question> asked;  // in order
  // The nine selections expected at the end, in the notation of SetupTest's Selections().
  const char* selections;
};

// The skips follow from the stored selections. With "ny", the "Y" for ForceKillDragon sets
// RandomStats to "N", so the random question is skipped but the group is still asked;
// DecreaseWeapon and DecreaseArmour are "N" as well, which leaves four questions of the six. If
// the strength answer is then "y", it takes ForceKillDragon back to "N".
TEST_F(FirstRun, EachAnswerPathAsksItsQuestions) {
  const PathCase cases[] = {
      {"nnn"
       "nnnnnn"
       "n",
       {kReset, kForceKill, kRandom, kHeading, kStrength, kDefense,
        kWeaponStrength, kWeapon, kArmourStrength, kArmour, kLowLevels},
       "NNNNNNNNN"},
      {"nnn"
       "nnyy"
       "n",
       {kReset, kForceKill, kRandom, kHeading, kStrength, kDefense,
        kWeaponStrength, kArmourStrength, kLowLevels},
       "NNNNNYNYN"},
      {"nny"
       "n",
       {kReset, kForceKill, kRandom, kLowLevels},
       "NNYNNNNNN"},
      {"ny"
       "nnnn"
       "n",
       {kReset, kForceKill, kHeading, kStrength, kDefense, kWeaponStrength,
        kArmourStrength, kLowLevels},
       "NYNNNNNNN"},
      {"ny"
       "ynyn"
       "n",
       {kReset, kForceKill, kHeading, kStrength, kDefense, kWeaponStrength,
        kArmourStrength, kLowLevels},
       "NNNYNYNNN"},
      {"yn"
       "nnnn"
       "n",
       {kReset, kRandom, kHeading, kStrength, kDefense, kWeaponStrength,
        kArmourStrength, kLowLevels},
       "YNNNNNNNN"},
      {"yn"
       "ynnn"
       "n",
       {kReset, kRandom, kHeading, kStrength, kDefense, kWeaponStrength,
        kArmourStrength, kLowLevels},
       "NNNYNNNNN"},
      {"yy"
       "n",
       {kReset, kRandom, kLowLevels},
       "NNYNNNNNN"},
  };
  // No MAINT.BAT: no maintenance questions.
  MakeDir(dir_.File("lord"));
  WriteBytes(dir_.File("lord/PLAYER.DAT"), "");
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.penalty_keys);
    // The selections of the case before would otherwise decide which questions are skipped.
    settings_ = ConfigSettings{};
    Script(kFirstAnswersHere + c.penalty_keys + "QY");
    EXPECT_EQ(FirstRunQuestionnaire(settings_), MenuExit::kAborted);
    // Every key must be used up. A question left out would leave a key over, even if the texts
    // looked right.
    EXPECT_EQ(rec_.next_key, rec_.keys.size());
    for (Question q : c.asked) Next(kMarks[q]);
    Next("These are your current settings: ");
    // Searches the whole output, so a skipped question may not show up at any point. kMaint and
    // kDir are in no case's list, which makes this the check that no maintenance question is asked
    // without MAINT.BAT.
    for (int q = 0; q < kQuestions; ++q) {
      if (std::find(c.asked.begin(), c.asked.end(), q) == c.asked.end()) {
        EXPECT_EQ(rec_.text.find(kMarks[q]), std::string::npos) << kMarks[q];
      }
    }
    EXPECT_EQ(Selections(), c.selections);
    EXPECT_EQ(settings_.RunInMaintenance, "N");
    EXPECT_FALSE(PathExists(dir_.File("CONFIG.DAT")));
  }
}

TEST_F(FirstRun, TheGroupStandsUnderItsHeading) {
  MakeDir(dir_.File("lord"));
  WriteBytes(dir_.File("lord/PLAYER.DAT"), "");
  Script(kFirstAnswersHere +
         "nnn"
         "nnnnnn"
         "n"
         "QY");
  FirstRunQuestionnaire(settings_);
  const std::string title = TitleText();
  // Searching for title and heading as one text proves that nothing stands between them. The
  // position found is that of the title, so its length is added to reach the heading.
  size_t pos = Next(title + "The following options");
  pos = ExpectPieces(
      pos + title.size(),
      {BandLn("The following options can be selected either by themselves", 12),
       BandLn("or in any combination:", 12), Blank(),
       ClassLn("Would You Like Vigilorn To Decrease The User's Strength", 14),
       Class("After His/Her 7 Days Of Warning? --> ", 14)});
  // The next question is on a screen of its own.
  EXPECT_EQ(rec_.text.compare(pos, title.size(), title), 0);
}

// The keys "y", "y", "n" are the shortest way through the penalties: reset, then random stats,
// which replaces it and skips the group, then low levels. The typed directory ends up in upper
// case without its last backslash. Answering "n" leaves ProgramDir empty because its question is
// the only thing here that fills it.
TEST_F(FirstRun, WithMaintBatTheMaintenanceQuestionsFollow) {
  SKIP_UNLESS_POSIX_HOST(
      "LORD is \"C:\\LORD\" under a directory \"C:\", a POSIX host's relative "
      "path");
  MakeLordWithMaint();
  struct {
    const char* keys;
    bool asks_dir;
    const char* option;
    const char* dir;
  } const cases[] = {
      {"y"
       "c:\\doors\\vgl\\\r",
       true, "Y", "C:\\DOORS\\VGL"},
      {"n", false, "N", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    settings_ = ConfigSettings{};
    Script(kFirstAnswers +
           "y"
           "y"
           "n" +
           c.keys + "QY");
    FirstRunQuestionnaire(settings_);
    EXPECT_EQ(rec_.next_key, rec_.keys.size());
    Next(kMarks[kLowLevels]);
    Next(kMarks[kMaint]);
    EXPECT_EQ(ShownLater(kMarks[kDir]), c.asks_dir);
    EXPECT_EQ(settings_.RunInMaintenance, c.option);
    EXPECT_EQ(settings_.ProgramDir, c.dir);
  }
}

// In "ynyny" the third answer, weapon strength, sets DecreaseWeapon to "N" and so skips its
// question; the last two keys answer armour strength and armour. Selections 4, 6 and 9 are then
// "Y", saved as "358". The file has the BBS name before the sysop's name although the questions
// come the other way round.
TEST_F(FirstRun, AnsweredSettingsAreSavedFromTheMenu) {
  SKIP_UNLESS_POSIX_HOST(
      "LORD is \"C:\\LORD\" under a directory \"C:\", a POSIX host's relative "
      "path");
  MakeLordWithMaint("@ECHO OFF\r\n");
  Script(kFirstAnswers +
         "nnn"
         "ynyny"
         "n"
         "y"
         "c:\\vgl\\\r"
         "S");
  EXPECT_EQ(FirstRunQuestionnaire(settings_), MenuExit::kSaved);
  EXPECT_EQ(ReadBytes(dir_.File("CONFIG.DAT")),
            DosLines({"C:\\LORD", "358", "The Den", "Sysop Sam", "Y", "0",
                      "15,000,000", "N", "Y", "C:\\VGL"}));
  EXPECT_EQ(ReadBytes(LordFile("MAINT.BAT")),
            DosLines({"@ECHO OFF", "C:", "CD C:\\VGL", "VIGILORN.EXE",
                      "C:", "CD C:\\LORD"}));
}

using FirstRunDeathTest = FirstRun;

// Input ends at the first question, at the first penalty question, and at the directory question
// with the maintenance option already answered "y". Even the last must leave both files alone,
// since only saving from the menu writes them.
TEST_F(FirstRunDeathTest, EndOfInputWritesNothing) {
  MakeLordWithMaint("@ECHO OFF\r\n");
  for (const std::string& keys : {std::string(""), kFirstAnswers,
                                  kFirstAnswers + "y"
                                                  "y"
                                                  "n"
                                                  "y"}) {
    SCOPED_TRACE(keys);
    Script(keys);
    // The questionnaire runs in a child process, so its changes to settings_ are lost here, but
    // files it wrote would remain on disk for the checks below.
    EXPECT_EXIT(ExitOnStop([&] { FirstRunQuestionnaire(settings_); }),
                ::testing::ExitedWithCode(1), "");
    EXPECT_FALSE(PathExists(dir_.File("CONFIG.DAT")));
    EXPECT_EQ(ReadBytes(LordFile("MAINT.BAT")), "@ECHO OFF\r\n");
  }
}

}  // namespace
