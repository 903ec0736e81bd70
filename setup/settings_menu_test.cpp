// Tests of the settings_ menu: the screen (texts, colours, column 38), the
// keys, the save check, the abort confirmation, and entries P and T with
// and without LORD's MAINT.BAT.
#include "setup/settings_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lib/maint_block.h"
#include "lib/program_dir.h"
#include "platform/files.h"
#include "setup/config_file.h"
#include "setup/config_settings.h"
#include "tests/setup_support.h"

namespace {

using namespace std::string_literals;

// Runs the settings menu on scripted keys and compares the recorded screen and the files left
// behind with what is expected. A test first makes a LORD directory, with or without MAINT.BAT,
// then fills settings_ directly or loads them from a CONFIG.DAT it wrote, then scripts the keys
// and calls the menu. Next() looks onward through the recorded text from the previous match, so
// expectations must stand in screen order; ExpectPieces() checks exact pieces with their colours
// from a given offset. Saves are checked byte for byte in CONFIG.DAT and MAINT.BAT.
class SettingsMenuTest : public SetupTest {
 protected:
  // A complete set of settings_, with LORD in C:\LORD.
  void Fill() {
    // Lower case on purpose: row A and the saved file must both give C:\LORD, which shows that the
    // path is put into its stored form.
    settings_.LordPath = "c:\\lord";
    settings_.SysopName = "Sysop Sam";
    settings_.BbsName = "The Den";
    settings_.GracePeriod = "Y";
    settings_.WarnThreshold = "15,000,000";
    // One character for each selection, in the order of rows F to N: here I, K and N are Y.
    // CONFIG.DAT holds the Y places counted from 0, so places 4, 6 and 9 are saved as "358".
    SetSelections("NNNYNYNNY");
    settings_.PenalizeLowLevels = "N";
    // The menu keeps this Y only where MAINT.BAT exists and the LORD directory can be changed back
    // to; otherwise the first drawing sets it to N.
    settings_.RunInMaintenance = "Y";
    settings_.ProgramDir = "C:\\VGL";
  }
  // The line of the last menu drawn that starts with the entry's tag.
  std::string EntryLine(char letter) const {
    // Cuts off everything recorded before the last screen clear, so a row of an earlier menu
    // cannot be found by mistake.
    std::string screen = rec_.text.substr(rec_.text_at_clear.size());
    std::string tag = std::string("<") + letter + "> ";
    // The line break in front ties the tag to the start of a line; a tag inside a sentence, like
    // the <S> in the key help, does not count.
    size_t start = screen.rfind("\r\n" + tag);
    // The text returned for a missing row equals no expected line, so the caller's comparison
    // fails and names the tag.
    if (start == std::string::npos) return "(no entry " + tag + ")";
    start += 2;
    return screen.substr(start, screen.find("\r\n", start) - start);
  }
  // Tells only that the file exists, so it proves a save just in tests that did not write
  // CONFIG.DAT themselves.
  bool ConfigWritten() const { return PathExists(dir_.File("CONFIG.DAT")); }
};

// One expected row. The value repeats the end of the line so that a test can check the column it
// starts in, apart from the text as a whole.
struct Entry {
  char letter;
  const char* line;  // as shown: tag, label padded to 33, value
  const char* value;
  int colour;
};

// The menu for the settings of Fill() when LORD has a MAINT.BAT, in drawing order. A change to
// Fill(), to a label or to the rows must be made here too; the number of entries also serves as
// the expected number of rows.
const std::vector<Entry> kFilledMenu = {
    {'A', "<A> Path to LORD:                    C:\\LORD", "C:\\LORD", 11},
    {'B', "<B> Your Name:                       Sysop Sam", "Sysop Sam", 9},
    {'C', "<C> BBS Name:                        The Den", "The Den", 1},
    {'D', "<D> 7-Day Grace Period:              Y", "Y", 10},
    {'E', "<E> Exp. Before VGL Takes Effect:    15,000,000", "15,000,000", 15},
    {'F', "<F> Reset User:                      N", "N", 13},
    {'G', "<G> Force User To Kill Dragon:       N", "N", 12},
    {'H', "<H> Randomly Set User's Stats:       N", "N", 2},
    {'I', "<I> Decrease User's Strength:        Y", "Y", 14},
    {'J', "<J> Decrease User's Defense:         N", "N", 3},
    {'K', "<K> Decrease Weapon STRENGTH:        Y", "Y", 5},
    {'L', "<L> Decrease User's Weapon:          N", "N", 7},
    {'M', "<M> Decrease Armour STRENGTH:        N", "N", 4},
    {'N', "<N> Decrease User's Armour:          Y", "Y", 8},
    {'O', "<O> Penalize Below Level 7:          N", "N", 11},
    {'P', "<P> Run VGL In LORD'S Maintenance    Y", "Y", 9},
    {'T', "<T> Path To Vigilorn                 C:\\VGL", "C:\\VGL", 1},
};

TEST_F(SettingsMenuTest, ShowsEverySettingWithItsValueInColumn38) {
  SKIP_UNLESS_POSIX_HOST(
      "LORD is \"C:\\LORD\" under a directory \"C:\", a POSIX host's relative "
      "path");
  // MAINT.BAT must be there, or row P would read "Only In LORD 3.55+" and row T "Not Needed" in
  // place of the filled values.
  MakeLordWithMaint();
  Fill();
  Script("QY");
  EXPECT_EQ(SettingsMenu(settings_), MenuExit::kAborted);
  // The abort question is written below the menu on the same screen, so the single clear is the
  // one that began the menu.
  EXPECT_EQ(rec_.clears, 1);
  std::vector<Piece> screen = {BandLn("These are your current settings: ", 13),
                               Blank()};
  for (const Entry& e : kFilledMenu) {
    std::string line = e.line;
    screen.push_back(Tag(e.letter));
    // The tag is written separately in its own colours, so its 4 characters are taken off; padded
    // label and value follow as one piece in the row's colour.
    screen.push_back(ColorLn(line.substr(4), e.colour));
  }
  for (const Piece& p :
       {Blank(),
        ColorLn("Press a letter to change an option, press <S> to quit and "
                "save,",
                15),
        ColorLn("or press <Q> to abort changes.", 15), Blank(),
        ClassLn("Abort Changes?  Are You Sure [y/N]?", 12)}) {
    screen.push_back(p);
  }
  size_t end = ExpectPieces(0, screen);
  // The pieces were matched from offset 0, so an empty rest means that the menu wrote nothing
  // beyond them, not even after the confirmation.
  EXPECT_EQ(rec_.text.substr(end), "");
  // The title letters' colour in each tag, and every value in column 38.
  for (const Entry& e : kFilledMenu) {
    SCOPED_TRACE(e.letter);
    size_t pos = rec_.text.find(e.line);
    // The match starts at "<", so the letter is one further on; 13 is the first colour that
    // ShowMenuRow() passes for the tag.
    ExpectColour(pos + 1, std::string(1, e.letter), 13);
    // Tag (4) and padded label (33) before it: the value is at index 37.
    EXPECT_EQ(std::string(e.line).substr(37), e.value);
  }
}

TEST_F(SettingsMenuTest, ValuesAreShownAsStoredAndEmptySelectionsAsN) {
  SKIP_UNLESS_POSIX_HOST(
      "LORD is \"C:\\LORD\" under a directory \"C:\", a POSIX host's relative "
      "path");
  MakeLordWithMaint();
  // The "8" selects the ninth penalty, row N, and leaves the other eight unset. The file ends
  // before any maintenance lines, and P then reads N. The "x" and "?" are no valid answers, yet
  // must reach the screen unchanged.
  WriteBytes(dir_.File("CONFIG.DAT"),
             DosLines({"c:\\lord", "8", "", "", "x", "0", "", "?"}));
  LoadConfig(settings_);
  Script("QY");
  SettingsMenu(settings_);
  const std::vector<std::string> want = {
      "<A> Path to LORD:                    C:\\LORD",
      "<B> Your Name:                       ",
      "<C> BBS Name:                        ",
      "<D> 7-Day Grace Period:              x",
      "<E> Exp. Before VGL Takes Effect:    ",
      "<F> Reset User:                      N",
      "<G> Force User To Kill Dragon:       N",
      "<H> Randomly Set User's Stats:       N",
      "<I> Decrease User's Strength:        N",
      "<J> Decrease User's Defense:         N",
      "<K> Decrease Weapon STRENGTH:        N",
      "<L> Decrease User's Weapon:          N",
      "<M> Decrease Armour STRENGTH:        N",
      "<N> Decrease User's Armour:          Y",
      "<O> Penalize Below Level 7:          ?",
      "<P> Run VGL In LORD'S Maintenance    N",
      "<T> Path To Vigilorn                 Not Needed",
  };
  for (const std::string& line : want) {
    // Character 1 of an expected line is the letter in its tag, so each line names the row it is
    // compared with.
    EXPECT_EQ(EntryLine(line[1]), line);
  }
}

TEST_F(SettingsMenuTest, WithoutMaintBatPAndTAreNotOffered) {
  MakeLord();
  Fill();
  // P and T each show a note that waits for Enter, which is why a return follows each letter; S
  // then saves.
  Script("P\rT\rS");
  EXPECT_EQ(SettingsMenu(settings_), MenuExit::kSaved);
  // Fill() set Y; drawing the menu changed the setting itself, not just the text shown, so the
  // save sees N.
  EXPECT_EQ(settings_.RunInMaintenance, "N");
  Next(
      "<P> Run VGL In LORD'S Maintenance    Only In LORD 3.55+\r\n"
      "<T> Path To Vigilorn                 Not Needed\r\n");
  Next("Sorry, This Only Works In LORD 3.55 And Above!!!\r\n\r\n< EnTeR > ");
  Next("<P> Run VGL In LORD'S Maintenance    Only In LORD 3.55+");
  Next(
      "This Is Only Needed If You Have LORD 3.55 Or Above!!!\r\n\r\n"
      "< EnTeR > ");
  Next("<T> Path To Vigilorn                 Not Needed");
  // Every scripted key was used, so each note did wait for its Enter and the menu did not end
  // early.
  EXPECT_EQ(rec_.next_key, rec_.keys.size());
  // With the option off the file stops after the low level answer: no Y and no Vigilorn directory
  // follow, though settings_ was filled with both.
  EXPECT_EQ(ReadBytes(dir_.File("CONFIG.DAT")),
            DosLines({"C:\\LORD", "358", "The Den", "Sysop Sam", "Y", "0",
                      "15,000,000", "N"}));
  // The save must not create a MAINT.BAT where LORD has none.
  EXPECT_FALSE(PathExists(LordFile("MAINT.BAT")));
}

TEST_F(SettingsMenuTest, WithMaintBatPLeadsToTheDirectoryQuestion) {
  SKIP_UNLESS_POSIX_HOST(
      "LORD is \"C:\\LORD\" under a directory \"C:\", a POSIX host's relative "
      "path");
  // The file starts with one line of its own, so that the save can be seen to add its block after
  // it and keep that line.
  MakeLordWithMaint("@ECHO OFF\r\n");
  Fill();
  settings_.RunInMaintenance = "N";
  settings_.ProgramDir = "";
  // T comes first, while the option is still off, and gives only a note. The y to P then leads
  // straight to the directory question, with no second key for T.
  Script(
      "T\r"
      "Py"
      "c:\\vgl\\\r"
      "S");
  EXPECT_EQ(SettingsMenu(settings_), MenuExit::kSaved);
  Next(
      "<P> Run VGL In LORD'S Maintenance    N\r\n"
      "<T> Path To Vigilorn                 Not Needed\r\n");
  Next(
      "This Isn't Needed Unless You Have Vigilorn Run In\r\n"
      "LORD'S Daily Maintenance.\r\n\r\n< EnTeR > ");
  Next("NOTE : This Only Works In LORD 3.55+ --> ");
  Next("Please Enter The Path To Your Vigilorn Directory --> c:\\vgl\\\r\n");
  Next(
      "<P> Run VGL In LORD'S Maintenance    Y\r\n"
      "<T> Path To Vigilorn                 C:\\VGL\r\n");
  // Switched on, the option adds two lines at the end: Y and the Vigilorn directory.
  EXPECT_EQ(ReadBytes(dir_.File("CONFIG.DAT")),
            DosLines({"C:\\LORD", "358", "The Den", "Sysop Sam", "Y", "0",
                      "15,000,000", "N", "Y", "C:\\VGL"}));
  // The block changes to Vigilorn's drive and directory, runs it, then changes back to LORD's, so
  // that whatever follows in the batch runs where LORD expects it.
  EXPECT_EQ(ReadBytes(LordFile("MAINT.BAT")),
            DosLines({"@ECHO OFF", "C:", "CD C:\\VGL", "VIGILORN.EXE",
                      "C:", "CD C:\\LORD"}));
}

TEST_F(SettingsMenuTest, SwitchingTheOptionOffRemovesTheBlock) {
  SKIP_UNLESS_POSIX_HOST(
      "LORD is \"C:\\LORD\" under a directory \"C:\", a POSIX host's relative "
      "path");
  // The same five lines that a save with these settings would add; the removal has to recognise
  // them between lines that belong to the sysop.
  const std::string block =
      DosLines({"C:", "CD C:\\VGL", "VIGILORN.EXE", "C:", "CD C:\\LORD"});
  MakeLordWithMaint("@ECHO OFF\r\n" + block + "REM done\r\n");
  Fill();
  Script("PnS");
  EXPECT_EQ(SettingsMenu(settings_), MenuExit::kSaved);
  // Lines before and after the block stay as they were; only the block goes.
  EXPECT_EQ(ReadBytes(LordFile("MAINT.BAT")), "@ECHO OFF\r\nREM done\r\n");
  EXPECT_EQ(ReadBytes(dir_.File("CONFIG.DAT")),
            DosLines({"C:\\LORD", "358", "The Den", "Sysop Sam", "Y", "0",
                      "15,000,000", "N"}));
}

// A LORD directory without PLAYER.DAT is marked on a line of its own
// between the rows and the keys' lines; S still saves the path.
TEST_F(SettingsMenuTest, AMissingPlayerFileIsMarkedAndTheSaveGoesOn) {
  SKIP_UNLESS_POSIX_HOST(
      "LORD is \"C:\\LORD\" under a directory \"C:\", a POSIX host's relative "
      "path");
  MakeLord();
  Fill();
  // Two letters swapped: a directory that was never made, so it has no PLAYER.DAT and no MAINT.BAT
  // either, and T reads "Not Needed".
  settings_.LordPath = "c:\\lrod";
  Script("S");
  EXPECT_EQ(SettingsMenu(settings_), MenuExit::kSaved);
  // The searched text ends with the blank line after the rows, which leaves at_ exactly where the
  // note has to begin.
  size_t at = Next(
      "<T> Path To Vigilorn                 Not Needed\r\n"
      "\r\n");
  ASSERT_NE(at, std::string::npos);
  ExpectPieces(
      at_, {ClassLn("There Is No PLAYER.DAT In The Path To LORD: Check Option "
                    "A.",
                    14),
            ColorLn("Press a letter to change an option, press <S> to quit "
                    "and save,",
                    15),
            ColorLn("or press <Q> to abort changes.", 15)});
  EXPECT_EQ(ReadBytes(dir_.File("CONFIG.DAT")),
            DosLines({"C:\\LROD", "358", "The Den", "Sysop Sam", "Y", "0",
                      "15,000,000", "N"}));
  // With PLAYER.DAT there, no such line.
  settings_.LordPath = kLord;
  // Script() also begins a new recording; without that, the search from the start of the text
  // below would find the note of the first run.
  Script("S");
  SettingsMenu(settings_);
  EXPECT_EQ(rec_.text.find("PLAYER.DAT"), std::string::npos);
}

// LORD's directory as a host path: MAINT.BAT could not change back to it
// after VIGILORN.EXE. The option shows as off, P says why and how else to
// start the night, and the save adds no block.
TEST_F(SettingsMenuTest, AHostLordPathGetsNoBlockAndPSaysWhy) {
  SKIP_UNLESS_POSIX_HOST("host paths start with \"/\" on POSIX hosts only");
  MakeLordWithMaint("@ECHO OFF\r\n");
  Fill();
  // The same directory that MakeLordWithMaint() made, named by its host path. MAINT.BAT is
  // therefore found, and the form of the path alone keeps the option off.
  settings_.LordPath = dir_.File("C:/LORD");
  // The y is accepted as an answer, but the note follows in place of the directory question; the
  // return leaves the note, and S saves.
  Script("Py\rS");
  EXPECT_EQ(SettingsMenu(settings_), MenuExit::kSaved);
  EXPECT_EQ(rec_.next_key, rec_.keys.size());
  Next(
      "<P> Run VGL In LORD'S Maintenance    N\r\n"
      "<T> Path To Vigilorn                 Not Needed\r\n");
  Next("NOTE : This Only Works In LORD 3.55+ --> ");
  const std::string here = dir_.path();
  ExpectPieces(
      at_,
      {Blank(),
       ClassLn("LORD's MAINT.BAT Runs Under DOS, Which Cannot Change Back To",
               14),
       ColorLn(dir_.File("C:/LORD"), 15),
       ClassLn("After VIGILORN.EXE, So Vigilorn Adds No Lines To It. Start The",
               14),
       ClassLn("Nightly Run Once A Day, Just After LORD's Maintenance, "
               "Instead:",
               14),
       ColorLn("  cron:         30 0 * * * vigilorn -C " + here + " >/dev/null",
               15),
       ColorLn("  systemd:      vigilorn.service and vigilorn.timer "
               "(contrib/)",
               15),
       ColorLn("  timed event:  vigilorn -C " + here, 15),
       ClassLn("(README.md, \"Installing beside LORD\").", 14), Blank(),
       EnterPromptPiece()});
  Next("<P> Run VGL In LORD'S Maintenance    N\r\n");
  // A host path is saved in the case it was given, unlike C:\LORD paths, which are put in
  // capitals.
  EXPECT_EQ(ReadBytes(dir_.File("CONFIG.DAT")),
            DosLines({dir_.File("C:/LORD"), "358", "The Den", "Sysop Sam", "Y",
                      "0", "15,000,000", "N"}));
  EXPECT_EQ(ReadBytes(LordFile("MAINT.BAT")), "@ECHO OFF\r\n");
}

// A UNC LORD directory: no CD can lead back to it either; the note gives
// the drive mapping, as the Vigilorn directory's UNC answer does.
TEST_F(SettingsMenuTest, AUncLordPathGetsNoBlockAndPGivesTheMapping) {
  const std::string unc = "\\\\SERVER\\LORD";
  // The share stands for itself here: its MAINT.BAT is not looked at.
  EXPECT_EQ(LordDirForBlock(unc), LordDirIs::kUnc);
  // With forward slashes the answer depends on the host: where file names have case this is an
  // ordinary absolute path, elsewhere it is a UNC name.
  EXPECT_EQ(LordDirForBlock("//server/lord"),
            HostNamesHaveCase() ? LordDirIs::kHostPath : LordDirIs::kUnc);
  EXPECT_EQ(LordDirForBlock("C:\\LORD"), LordDirIs::kReachable);
  // Without a drive letter this is a host path where names have case; elsewhere it counts as a
  // directory that can be changed back to.
  EXPECT_EQ(LordDirForBlock("/srv/bbs/lord"),
            HostNamesHaveCase() ? LordDirIs::kHostPath : LordDirIs::kReachable);
  Script("\r");
  // Called directly rather than through P, since the menu would first look for a MAINT.BAT on a
  // share that does not exist.
  TellNoMaintBlock(unc);
  ExpectPieces(
      0, {Blank(),
          ClassLn("DOS Cannot Change Back To A UNC Path After VIGILORN.EXE: "
                  "Map A Drive",
                  14),
          ClassLn("Letter To LORD's Directory (NET USE L: \\\\SERVER\\SHARE) "
                  "And Give",
                  14),
          ClassLn("LORD's Path On That Drive (vglsetup, Option A). Until Then "
                  "Vigilorn",
                  14),
          ClassLn("Adds No Lines To MAINT.BAT.", 14), Blank(),
          EnterPromptPiece()});
  EXPECT_EQ(rec_.clears, 1);
}

TEST_F(SettingsMenuTest, SaveNeedsAtLeastOneSelectionY) {
  MakeLordWithMaint();
  // All N, all dashes and a mix of both: none of them contains a Y, which is what the save asks
  // for.
  for (const char* selections : {"NNNNNNNNN", "---------", "N-N-N-N-N"}) {
    SCOPED_TRACE(selections);
    // settings_ lives on from one round to the next, so each round starts from a full set before
    // its selections are replaced.
    Fill();
    SetSelections(selections);
    // Five keys: S is refused, x is ignored by the wait for Enter, the return goes back to the
    // menu, and Q and Y leave it.
    Script("Sx\rQY");
    EXPECT_EQ(SettingsMenu(settings_), MenuExit::kAborted);
    Next("or press <Q> to abort changes.\r\n");
    size_t pos = Next("You must have at least ONE selected as Yes!");
    ExpectPieces(pos,
                 {BandLn("You must have at least ONE selected as Yes!", 12),
                  Blank(), EnterPromptPiece()});
    // Enter clears the screen, and the menu is drawn again.
    EXPECT_EQ(rec_.clears, 3);
    Next("These are your current settings: ");
    EXPECT_EQ(rec_.next_key, 5u);
    EXPECT_FALSE(ConfigWritten());
  }
}

TEST_F(SettingsMenuTest, ArmourAloneAnsweredNIsRefused) {
  MakeLordWithMaint();
  WriteBytes(dir_.File("CONFIG.DAT"),
             DosLines({"C:\\LORD", "8", "B", "S", "Y", "0", "1", "N"}));
  LoadConfig(settings_);
  // The first N picks row N of the menu, the second is the answer No. That takes away the only
  // selection, so S is refused; Enter, Q and Y then leave.
  Script("NnS\rQY");
  SettingsMenu(settings_);
  Next("You must have at least ONE selected as Yes!");
  // The test wrote this file itself, so its bytes are compared: the changed answer must not have
  // reached it.
  EXPECT_EQ(ReadBytes(dir_.File("CONFIG.DAT")),
            DosLines({"C:\\LORD", "8", "B", "S", "Y", "0", "1", "N"}));
}

TEST_F(SettingsMenuTest, AbortAsksAndOnlyYEnds) {
  MakeLordWithMaint("@ECHO OFF\r\n");
  WriteBytes(dir_.File("CONFIG.DAT"),
             DosLines({"C:\\LORD", "1", "B", "S", "Y", "0", "1", "N"}));
  LoadConfig(settings_);
  // Enter and N go back to the menu with the change still held; the
  // confirmation ignores other keys; y (either case) ends. (C:\LORDX has no
  // PLAYER.DAT: its note waits for an Enter.)
  Script("Ax\r\rQ\rQzNqy");
  EXPECT_EQ(SettingsMenu(settings_), MenuExit::kAborted);
  EXPECT_EQ(rec_.next_key, rec_.keys.size());
  // The changed path is shown by three menus: before Q with Enter, before Q with z and N, and
  // before q with y. Finding row and question in turn shows that each refusal drew the menu again
  // without losing the change.
  for (int i = 0; i < 3; ++i) {
    Next("<A> Path to LORD:                    C:\\LORDX\r\n");
    Next("\r\n\r\nAbort Changes?  Are You Sure [y/N]?\r\n");
  }
  EXPECT_FALSE(ShownLater("These are your current settings"));
  EXPECT_EQ(ReadBytes(dir_.File("CONFIG.DAT")),
            DosLines({"C:\\LORD", "1", "B", "S", "Y", "0", "1", "N"}));
  EXPECT_EQ(ReadBytes(LordFile("MAINT.BAT")), "@ECHO OFF\r\n");
}

TEST_F(SettingsMenuTest, KeysOutsideTheSetDoNothing) {
  MakeLordWithMaint();
  Fill();
  // Letters outside the set, digits, Escape, and arrows and function keys
  // whose second codes are menu letters: Up 'H', Del 'S', Down 'P', PgDn
  // 'Q', F1 ';', Home 'G'.
  Script("ZRUVWXY9 \x1b\t\0H\0S\0P\0Q\0;\0GQY"s);
  // The s suffix on the keys makes a std::string of full length; as a plain C string they would
  // end at the first zero byte, before any arrow key was tried.
  EXPECT_EQ(SettingsMenu(settings_), MenuExit::kAborted);
  EXPECT_EQ(rec_.next_key, rec_.keys.size());
  // An ignored key does not even redraw the menu: GetCommandKey() keeps waiting, so the first
  // drawing stays the only one.
  EXPECT_EQ(rec_.clears, 1);
  EXPECT_FALSE(ConfigWritten());
}

TEST_F(SettingsMenuTest, EachLetterShownIsOneRowsAndNeitherSaveNorAbort) {
  MakeLordWithMaint();
  Fill();
  Script("QY");
  SettingsMenu(settings_);
  // A second row under a letter, or a row under S or Q, could never be
  // changed: its letter would ask the first row's question, save or abort.
  std::string letters;
  // Only rows begin a line with "<" here. An Enter prompt would do so too, but these keys lead to
  // none. The letter is 3 past the match, after the two line break characters and "<".
  for (size_t at = rec_.text.find("\r\n<"); at != std::string::npos;
       at = rec_.text.find("\r\n<", at + 1)) {
    letters += rec_.text[at + 3];
  }
  EXPECT_EQ(letters.size(), kFilledMenu.size());
  // MenuKeys() adds Q and S to the rows' letters, so these two are already taken.
  EXPECT_EQ(letters.find_first_of("QS"), std::string::npos) << letters;
  std::string distinct = letters;
  std::sort(distinct.begin(), distinct.end());
  // std::unique drops only equal neighbours, hence the sort before it.
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  EXPECT_EQ(distinct.size(), letters.size()) << letters;
}

TEST_F(SettingsMenuTest, LowerCaseSSaves) {
  MakeLordWithMaint();
  Fill();
  Script("s");
  // SettingsMenu() compares with capitals only, so this relies on GetCommandKey() returning the
  // capital for a small letter.
  EXPECT_EQ(SettingsMenu(settings_), MenuExit::kSaved);
  EXPECT_TRUE(ConfigWritten());
}

TEST_F(SettingsMenuTest, EachLetterAsksItsQuestionAndTheMenuShowsTheAnswer) {
  SKIP_UNLESS_POSIX_HOST(
      "LORD is \"C:\\LORD\" under a directory \"C:\", a POSIX host's relative "
      "path");
  MakeLordWithMaint();
  // For each row from A to P: the menu letter with its answer, a part of the question, and the row
  // as the next menu must show it.
  struct {
    std::string keys;
    const char* question;
    const char* line;
  } const cases[] = {
      {"a"
       "c:\\lord\\\r",
       "What Is The Path To Your LORD Directory --> ",
       "<A> Path to LORD:                    C:\\LORD"},
      {"bSam\r", "What Is Your Name/Alias",
       "<B> Your Name:                       Sam"},
      {"cDen\r", "What Is The Name Of Your BBS?",
       "<C> BBS Name:                        Den"},
      {"dn", "Extra 7 Days Of Grace Period",
       "<D> 7-Day Grace Period:              N"},
      {"e5000\r", "At How Much Experience",
       "<E> Exp. Before VGL Takes Effect:    5000"},
      {"fy", "Completely Reset A User",
       "<F> Reset User:                      Y"},
      {"gy", "Force The User To Kill",
       "<G> Force User To Kill Dragon:       Y"},
      {"hy", "Randomly Set The User's Level",
       "<H> Randomly Set User's Stats:       Y"},
      {"iy", "Decrease The User's Strength",
       "<I> Decrease User's Strength:        Y"},
      {"jy", "Decrease The User's Defense",
       "<J> Decrease User's Defense:         Y"},
      {"ky", "Strength, WITHOUT Changing Its Name",
       "<K> Decrease Weapon STRENGTH:        Y"},
      {"ly", "User's Weapon\r\nStrength, AND Change",
       "<L> Decrease User's Weapon:          Y"},
      {"my", "strength, WITHOUT changing its name",
       "<M> Decrease Armour STRENGTH:        Y"},
      {"ny", "User's Armour\r\nStrength, AND Change",
       "<N> Decrease User's Armour:          Y"},
      {"oy", "Penalize Users That Are Level 6",
       "<O> Penalize Below Level 7:          Y"},
      {"pn", "Run In LORD'S Daily Maintenance?",
       "<P> Run VGL In LORD'S Maintenance    N"},
  };
  std::string keys;
  for (const auto& c : cases) keys += c.keys;
  // All answers go through one run of the menu, so they build on each other and their order
  // matters for the penalties that exclude one another.
  Script(keys + "QY");
  SettingsMenu(settings_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Next(c.question);
    Next(c.line);
  }
  // A later selection clears the ones it excludes: K's Y set L to N, and
  // L's Y set K back to N.
  EXPECT_EQ(Selections(), "NNNYYNYNY");
  // Each question comes on a screen of its own under the title; I is drawn
  // with its title from the menu.
  EXPECT_EQ(rec_.clears, 2 * 16 + 1);
}

using SettingsMenuDeathTest = SettingsMenuTest;

// The scripts run out at four places: at the menu, in the path question, in a directory typed
// without Enter, and at the abort confirmation. Running out must end the program with code 1 and
// save nothing. googletest runs suites whose names end in DeathTest before the others.
TEST_F(SettingsMenuDeathTest, EndOfInputWritesNothing) {
  MakeLordWithMaint("@ECHO OFF\r\n");
  Fill();
  for (const char* keys : {"", "A", "Pyc:\\vgl", "Q"}) {
    SCOPED_TRACE(keys);
    Script(keys);
    // The menu runs in a child process, so its changes to settings_ do not come back, and one
    // Fill() serves all rounds. Only the files on disk can show what it did. The empty pattern
    // accepts whatever it writes to standard error.
    EXPECT_EXIT(ExitOnStop([&] { SettingsMenu(settings_); }),
                ::testing::ExitedWithCode(1), "");
    EXPECT_FALSE(ConfigWritten());
    EXPECT_EQ(ReadBytes(LordFile("MAINT.BAT")), "@ECHO OFF\r\n");
  }
}

}  // namespace
