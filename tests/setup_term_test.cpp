// vglsetup as built, on a real terminal (tmux): the first-run paths, the
// settings menu's screen and keys, and CONFIG.DAT and MAINT.BAT afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/term_harness.h"
#include "tests/test_support.h"

namespace {

// Built from BinDir(), so the tests drive the real program. They start it with Vgl() as its
// working directory, which is why CONFIG.DAT is looked for there.
std::string SetupProgram() { return BinDir() + "/vglsetup"; }

// Only ASCII a to z change; slashes, digits and other bytes stay. It puts a host path into the
// upper-case form in which setup keeps a typed Vigilorn directory, as "d:\vgl\" becomes "D:\VGL"
// in a later test.
std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// The Vigilorn directory (where vglsetup runs) and LORD's directory.
class SetupTerm : public ::testing::Test {
 protected:
  // Parents are made before their children, because mkdir does not create missing levels. There
  // are two LORD directories: lord, reached by a host path, and vgl/C:/LORD, reached as C:\LORD.
  // Each gets an empty PLAYER.DAT, since its presence alone keeps the wrong-path note off the
  // screen. Neither has a MAINT.BAT yet; a test that needs one writes it.
  void SetUp() override {
    mkdir(Vgl().c_str(), 0777);
    mkdir(Lord().c_str(), 0777);
    WriteBytes(dir_.File("lord/PLAYER.DAT"), "");
    // LORD as a DOS emulator's C:\LORD: the folder "C:/LORD" where
    // vglsetup runs.
    mkdir(dir_.File("vgl/C:").c_str(), 0777);
    mkdir(dir_.File("vgl/C:/LORD").c_str(), 0777);
    WriteBytes(dir_.File("vgl/C:/LORD/PLAYER.DAT"), "");
  }
  std::string Vgl() const { return dir_.File("vgl"); }
  // LORD's directory as a host path, which MAINT.BAT cannot change back to.
  std::string Lord() const { return dir_.File("lord"); }
  // The file exists only after a test writes it or setup saves. Without it setup opens with the
  // first-run questions, with it at the settings menu.
  std::string Config() const { return dir_.File("vgl/CONFIG.DAT"); }
  std::string Maint() const { return dir_.File("lord/MAINT.BAT"); }
  static constexpr const char* kDosLord = "C:\\LORD";
  std::string DosMaint() const { return dir_.File("vgl/C:/LORD/MAINT.BAT"); }
  // A saved CONFIG.DAT for this LORD, with the penalty digits and, when
  // program_dir is given, the maintenance lines.
  std::string ConfigLines(const std::string& digits,
                          const std::string* program_dir = nullptr,
                          const std::string& lord = "") const {
    // The order is the file's order, so a line moved here breaks each byte comparison. The digits
    // name the penalties that are on: "358" shows as Y at I, K and N, "8" at N alone, and a first
    // run that answers Y to the reset question saves "1". An empty lord stands for the host path
    // Lord().
    std::vector<std::string> lines = {lord.empty() ? Lord() : lord,
                                      digits,
                                      "The Den",
                                      "Sysop Sam",
                                      "Y",
                                      "0",
                                      "15,000,000",
                                      "N"};
    // With a null program_dir the file ends after eight lines; otherwise it has ten. The tests use
    // the difference to see whether a save kept or dropped the maintenance setting.
    if (program_dir != nullptr) {
      lines.push_back("Y");
      lines.push_back(*program_dir);
    }
    return DosLines(lines);
  }
  // The block for Vigilorn in D:\VGL and LORD in C:\LORD, DOS paths of
  // LORD's emulator.
  std::vector<std::string> Block() const {
    // Each CD has its drive letter on the line before it, because in DOS a CD to another drive
    // does not change the current drive. The last two lines return to LORD's directory, so that
    // the rest of LORD's batch run finds its files.
    return {"D:", "CD D:\\VGL", "VIGILORN.EXE", "C:", "CD C:\\LORD"};
  }
  // What MAINT.BAT's option says for LORD's host path, under its question.
  std::vector<std::string> NoBlockNote() const {
    // Ten rows, compared one by one with screen rows 15 to 24, so a line added here would run past
    // the bottom of a 25-row screen. Lord() and Vgl() stand in it as host paths in their own case,
    // unlike the upper-cased DOS paths.
    return {"LORD's MAINT.BAT Runs Under DOS, Which Cannot Change Back To",
            Lord(),
            "After VIGILORN.EXE, So Vigilorn Adds No Lines To It. Start The",
            "Nightly Run Once A Day, Just After LORD's Maintenance, Instead:",
            "  cron:         30 0 * * * vigilorn -C " + Vgl() + " >/dev/null",
            "  systemd:      vigilorn.service and vigilorn.timer (contrib/)",
            "  timed event:  vigilorn -C " + Vgl(),
            "(README.md, \"Installing beside LORD\").",
            "",
            "< EnTeR >"};
  }
  // Waits for text, then types keys.
  void Answer(TermSession& term, const std::string& text,
              const std::string& keys) {
    // Keys go out only once the question is on the screen, so they cannot be taken by an earlier
    // one. A failed ASSERT leaves this helper, not the calling test: nothing is typed, and the
    // message carries the screen as it was.
    ASSERT_TRUE(term.WaitForText(text)) << text << "\n"
                                        << term.Capture().Text();
    term.Type(keys);
  }
  // Waits until text is gone from the screen.
  static bool WaitUntilGone(TermSession& term, const std::string& text) {
    // Polls up to 250 times with 20 ms between, so it gives up after about 5 seconds plus the time
    // of the captures. It is needed where the text waited for next might still be standing on the
    // old screen.
    for (int i = 0; i < 250; ++i) {
      if (term.Capture().Text().find(text) == std::string::npos) return true;
      usleep(20 * 1000);
    }
    return false;
  }
  // Must be called with the menu on the screen, since Q is a menu key. The y needs no Enter.
  // Aborting is a normal end, so the exit code is 0 as after a save.
  void QuitWithoutSaving(TermSession& term) {
    term.Type("Q");
    Answer(term, "Abort Changes?  Are You Sure [y/N]?", "y");
    ASSERT_TRUE(term.WaitForExit());
    EXPECT_EQ(term.exit_code(), 0);
  }
  // Holds both vgl and lord, and each path helper above derives from it, so no test sees another's
  // CONFIG.DAT or MAINT.BAT.
  ScopedTempDir dir_;
};

const char* const kMenuTop = "These are your current settings:";

// The value shown for an entry (from column 38), or "?" when not shown.
std::string Value(const Screen& s, char letter) {
  // The tag is four characters with its blank, so a letter inside a label cannot match. Comparing
  // against a shorter or blank row is harmless: compare() clamps the length and reports a
  // difference. A row that ends before the value gives "", which keeps an empty value apart from
  // "?", a missing row.
  std::string tag = std::string("<") + letter + "> ";
  for (int row = 0; row < 25; ++row) {
    std::string text = s.RowText(row);
    if (text.compare(0, 4, tag) == 0)
      return text.size() > 37 ? text.substr(37) : "";
  }
  return "?";
}

// No CONFIG.DAT is written, so setup shows its title and goes straight to the first question.
TEST_F(SetupTerm, TitleScreen) {
  TermSession term(SetupProgram(), {}, Vgl());
  ASSERT_TRUE(term.WaitForText("Directory --> "));
  Screen s = term.Capture();
  const int colours[] = {1, 5, 13, 15, 13, 5, 1};
  for (int row = 0; row < 7; ++row) {
    SCOPED_TRACE(row);
    std::string text = s.RowText(row);
    ASSERT_FALSE(text.empty());
    EXPECT_LE(text.size(), 72u);
    // Leading blanks are skipped, so the colour is read from a cell that shows a character. The
    // size check before it bounds the art at 72 columns.
    size_t col = text.find_first_not_of(' ');
    EXPECT_EQ(s.At(row, static_cast<int>(col)).fg, colours[row]);
  }
  EXPECT_EQ(s.RowText(7), "");
  EXPECT_EQ(s.RowText(8), "               Vigilorn Setup Version 3.0");
  // Three probes cover the class colouring with base 10: a capital keeps 10, a lower case letter
  // gets 10 - 8 = 2, and punctuation is white, 15. The text starts after 15 blanks, which puts V
  // at column 15 and the point of "3.0" at column 39.
  EXPECT_EQ(s.At(8, 15).fg, 10);  // V
  EXPECT_EQ(s.At(8, 16).fg, 2);   // i
  EXPECT_EQ(s.At(8, 39).fg, 15);  // .
  EXPECT_EQ(s.RowText(9), "");
  EXPECT_EQ(s.RowText(10), "What Is The Path To Your LORD Directory -->");
  EXPECT_EQ(s.At(10, 0).fg, 11);
  EXPECT_EQ(s.At(10, 1).fg, 3);
  EXPECT_EQ(s.cursor_row, 10);
  // The question has 43 characters and a blank after the arrow, so typing starts at column 44. The
  // row text above shows no trailing blank, so only the cursor proves it.
  EXPECT_EQ(s.cursor_col, 44);
}

// One route through the first-run penalty questions. FirstRunPaths types the answers in this
// order, so a question that setup skips must be left out here, or the wait for it fails.
struct PathCase {
  const char* name;
  // Each question's text and the answer typed, from the reset question to
  // the low-level question.
  std::vector<std::pair<const char*, const char*>> penalties;
  const char* shown;  // menu values F..N
};

// The weapon and armour questions about strength differ in these excerpts only by case, "Strength
// ... Changing Its Name" against "strength ... changing its name". The screen search is
// case-sensitive, so their spelling must stay exact. The paths with four group questions lack the
// two about losing the weapon or armour itself.
const PathCase kPaths[] = {
    {"reset N, force-kill N, random N: six group questions",
     {{"Completely Reset A User", "n"},
      {"Automatically Force The User To Kill", "n"},
      {"Randomly Set The User's Level", "n"},
      {"Decrease The User's Strength", "y"},
      {"Decrease The User's Defense", "n"},
      {"Strength, WITHOUT Changing Its Name", "n"},
      {"User's Weapon", "y"},
      {"strength, WITHOUT changing its name", "n"},
      {"User's Armour", "n"}},
     "NNNYNNYNN"},
    {"reset N, force-kill N, random Y: no group",
     {{"Completely Reset A User", "n"},
      {"Automatically Force The User To Kill", "n"},
      {"Randomly Set The User's Level", "y"}},
     "NNYNNNNNN"},
    {"reset N, force-kill Y: four group questions",
     {{"Completely Reset A User", "n"},
      {"Automatically Force The User To Kill", "y"},
      {"Decrease The User's Strength", "n"},
      {"Decrease The User's Defense", "n"},
      {"Strength, WITHOUT Changing Its Name", "n"},
      {"strength, WITHOUT changing its name", "n"}},
     "NYNNNNNNN"},
    {"reset Y: random, then four group questions",
     {{"Completely Reset A User", "y"},
      {"Randomly Set The User's Level", "n"},
      {"Decrease The User's Strength", "n"},
      {"Decrease The User's Defense", "n"},
      {"Strength, WITHOUT Changing Its Name", "n"},
      {"strength, WITHOUT changing its name", "n"}},
     "YNNNNNNNN"},
};

// Two rounds of four paths, eight sessions in one directory. Each ends without saving, which the
// next one depends on: a CONFIG.DAT left behind would open the menu instead of the questions.
TEST_F(SetupTerm, FirstRunPaths) {
  for (bool maint : {false, true}) {
    for (const PathCase& c : kPaths) {
      SCOPED_TRACE(std::string(c.name) + (maint ? ", MAINT.BAT" : ""));
      if (maint) {
        WriteBytes(Maint(), "@ECHO OFF\r\n");
      } else {
        // The result is ignored, because in the first round there is no file to remove.
        unlink(Maint().c_str());
      }
      TermSession term(SetupProgram(), {}, Vgl());
      // Text answers end with \r, while the yes/no questions below take a single key. An extra \r
      // there would be left over for the next question.
      Answer(term, "What Is The Path To Your LORD Directory --> ",
             Lord() + "\r");
      Answer(term, "What Is Your Name/Alias", "Sysop Sam\r");
      Answer(term, "What Is The Name Of Your BBS?", "The Den\r");
      Answer(term, "Extra 7 Days Of Grace Period", "y");
      Answer(term, "Is Recommended --> ", "15,000,000\r");
      for (size_t i = 0; i < c.penalties.size(); ++i) {
        const auto& [question, answer] = c.penalties[i];
        // The first group question stands under the group's heading.
        if (std::string(question) == "Decrease The User's Strength") {
          // The heading takes rows 10 and 11, row 12 is blank and the question follows on row 13.
          // This is checked before the answer is typed, while the screen is still there.
          ASSERT_TRUE(term.WaitForText("or in any combination:"));
          Screen s = term.Capture();
          EXPECT_EQ(s.RowText(10),
                    "The following options can be selected either by "
                    "themselves");
          EXPECT_EQ(s.RowText(12), "");
          EXPECT_EQ(s.RowText(13),
                    "Would You Like Vigilorn To Decrease The User's Strength");
        }
        Answer(term, question, answer);
        // Each answer leads to another screen.
        if (i + 1 < c.penalties.size()) {
          // Waiting for the old question to go keeps the next capture from reading a stale screen.
          // After the last answer the wait for the level question does that work.
          ASSERT_TRUE(WaitUntilGone(term, question));
        }
      }
      Answer(term, "Penalize Users That Are Level 6", "n");
      if (maint) {
        // LORD's host path: MAINT.BAT could not change back to it, so the
        // option is refused with the other ways to start the night.
        Answer(term, "NOTE : This Only Works In LORD 3.55+ --> ", "y");
        ASSERT_TRUE(term.WaitForText("< EnTeR >"));
        Screen note = term.Capture();
        const std::vector<std::string> rows = NoBlockNote();
        // The option's question stays above the note, so the rows are counted from 15; the tenth,
        // at 15 + 9 = 24, is the Enter prompt.
        for (size_t i = 0; i < rows.size(); ++i) {
          EXPECT_EQ(note.RowText(static_cast<int>(15 + i)), rows[i]);
        }
        EXPECT_EQ(note.At(15, 0).fg, 14);
        EXPECT_EQ(note.At(16, 0).fg, 15);
        term.Type("\r");
      }
      ASSERT_TRUE(term.WaitForText(kMenuTop));
      Screen s = term.Capture();
      std::string shown;
      // F to N are the nine penalty entries, joined into one string so that a failure shows the
      // whole pattern at once.
      for (char letter = 'F'; letter <= 'N'; ++letter) {
        shown += Value(s, letter);
      }
      EXPECT_EQ(shown, c.shown);
      EXPECT_EQ(Value(s, 'A'), Lord());
      // The y typed for this option was refused, so it reads N, not Y. Without a MAINT.BAT the
      // question is not answered at all and the menu says why the option is closed.
      EXPECT_EQ(Value(s, 'P'), maint ? "N" : "Only In LORD 3.55+");
      EXPECT_EQ(Value(s, 'T'), "Not Needed");
      QuitWithoutSaving(term);
      // Proves that a first run that is aborted leaves no settings file, and the check after it
      // that MAINT.BAT keeps its bytes.
      EXPECT_FALSE(PathExists(Config()));
      if (maint) {
        EXPECT_EQ(ReadBytes(Maint()), "@ECHO OFF\r\n");
      }
    }
  }
}

struct MenuRow {
  const char* text;
  int colour;
};

// Uses the DOS LORD path and a MAINT.BAT there, because otherwise P and T would show their notes
// in place of the saved values.
TEST_F(SetupTerm, MenuScreen) {
  std::string vgl = Upper(Vgl());
  WriteBytes(Config(), ConfigLines("358", &vgl, kDosLord));
  WriteBytes(DosMaint(), "@ECHO OFF\r\n");
  TermSession term(SetupProgram(), {}, Vgl());
  // Waits for the menu's last line, not its first, so that the capture holds the whole screen.
  ASSERT_TRUE(term.WaitForText("or press <Q> to abort changes."));
  Screen s = term.Capture();
  // Fills the label to 37 characters so the value starts in column 38: "<B> Your Name:" has 14 and
  // gets 23 blanks. resize() would cut a longer label; the longest here have 33.
  auto padded = [](const std::string& tag_and_label, const std::string& value) {
    std::string line = tag_and_label;
    line.resize(37, ' ');
    return line + value;
  };
  const std::string lord = kDosLord;
  // In screen order, since the position gives the row below. The second member is the colour of
  // both label and value. The saved digits "358" are what turn I, K and N to Y.
  const std::vector<std::pair<std::string, int>> rows = {
      {padded("<A> Path to LORD:", lord), 11},
      {padded("<B> Your Name:", "Sysop Sam"), 9},
      {padded("<C> BBS Name:", "The Den"), 1},
      {padded("<D> 7-Day Grace Period:", "Y"), 10},
      {padded("<E> Exp. Before VGL Takes Effect:", "15,000,000"), 15},
      {padded("<F> Reset User:", "N"), 13},
      {padded("<G> Force User To Kill Dragon:", "N"), 12},
      {padded("<H> Randomly Set User's Stats:", "N"), 2},
      {padded("<I> Decrease User's Strength:", "Y"), 14},
      {padded("<J> Decrease User's Defense:", "N"), 3},
      {padded("<K> Decrease Weapon STRENGTH:", "Y"), 5},
      {padded("<L> Decrease User's Weapon:", "N"), 7},
      {padded("<M> Decrease Armour STRENGTH:", "N"), 4},
      {padded("<N> Decrease User's Armour:", "Y"), 8},
      {padded("<O> Penalize Below Level 7:", "N"), 11},
      {padded("<P> Run VGL In LORD'S Maintenance", "Y"), 9},
      {padded("<T> Path To Vigilorn", vgl), 1},
  };
  std::string want = "These are your current settings:\n\n";
  for (const auto& [text, colour] : rows) want += text + "\n";
  want +=
      "\nPress a letter to change an option, press <S> to quit and save,\n"
      "or press <Q> to abort changes.";
  EXPECT_EQ(s.Text(), want);
  // "These are your current settings: " in five bands of 6 and a last of 9.
  const int bands[] = {5, 13, 15, 13, 5};
  // The text has 33 characters with its trailing blank, and 33 / 5 = 6. Column 32 would give band
  // 5, so min() holds it in the last band, which takes the remainder. Blanks are skipped because
  // only visible characters are checked.
  for (int col = 0; col < 33; ++col) {
    if (s.At(0, col).ch != " ") {
      EXPECT_EQ(s.At(0, col).fg, bands[std::min(col / 6, 4)]);
    }
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    // The heading and a blank row come first, so entry 0 is on row 2 and the last of the 17 on row
    // 18.
    int row = static_cast<int>(i) + 2;
    SCOPED_TRACE(rows[i].first);
    EXPECT_EQ(s.At(row, 0).fg, 10);               // <
    EXPECT_EQ(s.At(row, 1).fg, 13);               // the letter
    EXPECT_EQ(s.At(row, 2).fg, 10);               // >
    EXPECT_EQ(s.At(row, 4).fg, rows[i].second);   // the label
    EXPECT_EQ(s.At(row, 37).fg, rows[i].second);  // the value, column 38
    EXPECT_NE(s.At(row, 37).ch, " ");
    // With the check before it this pins the value's first column: a blank at 36 and a character
    // at 37.
    EXPECT_EQ(s.At(row, 36).ch, " ");
  }
  EXPECT_EQ(s.At(20, 0).fg, 15);
  EXPECT_EQ(s.At(21, 0).fg, 15);
  // The last line of text is on row 21, so the cursor at the start of row 22 shows that the line
  // was ended.
  EXPECT_EQ(s.cursor_row, 22);
  EXPECT_EQ(s.cursor_col, 0);

  // Arrows and function keys are no commands: Up would be H, Down P, Del S,
  // PgDn Q, F1 ';'.
  for (const char* key : {"Up", "Down", "DC", "NPage", "F1", "Home"}) {
    term.SendKey(key);
  }
  term.Type("z9");
  // Ignored keys give no text to wait for, so a fixed pause gives a wrong reaction time to appear
  // before the screen is compared.
  usleep(300 * 1000);
  EXPECT_EQ(term.Capture().Text(), want);
  QuitWithoutSaving(term);
  EXPECT_EQ(ReadBytes(Config()), ConfigLines("358", &vgl, kDosLord));
}

TEST_F(SetupTerm, SaveCheckRefusesNoSelection) {
  // Only one penalty is on, so turning off N leaves none and the save must be refused.
  WriteBytes(Config(), ConfigLines("8"));
  TermSession term(SetupProgram(), {}, Vgl());
  ASSERT_TRUE(term.WaitForText(kMenuTop));
  term.Type("n");
  Answer(term, "User's Armour", "n");
  // Waits for the row with its new value, ten blanks and then N in column 38, so S is typed only
  // after the change has reached the menu.
  Answer(term, "<N> Decrease User's Armour:          N", "S");
  ASSERT_TRUE(term.WaitForText("< EnTeR >"));
  Screen s = term.Capture();
  EXPECT_EQ(s.RowText(22), "You must have at least ONE selected as Yes!");
  EXPECT_EQ(s.At(22, 0).fg, 4);    // dim band
  // The text has 43 characters, so the bands start at columns 0, 8 and 16. Columns 8 and 16 are
  // blanks, so the probes use 9 and 17, the next letters.
  EXPECT_EQ(s.At(22, 9).fg, 12);   // bright band (8 of 43 each)
  EXPECT_EQ(s.At(22, 17).fg, 15);  // white band
  EXPECT_EQ(s.RowText(23), "");
  EXPECT_EQ(s.RowText(24), "< EnTeR >");
  term.Type("\r");
  ASSERT_TRUE(WaitUntilGone(term, "You must have"));
  ASSERT_TRUE(term.WaitForText(kMenuTop));
  QuitWithoutSaving(term);
  // The change to N was made only in memory; the file still has the "8" it began with.
  EXPECT_EQ(ReadBytes(Config()), ConfigLines("8"));
}

TEST_F(SetupTerm, AbortConfirmation) {
  WriteBytes(Config(), ConfigLines("1"));
  // Enter takes the default, the capital N of [y/N], and must act like a typed n in either case.
  // Each key gets its own session.
  for (const char* key : {"\r", "n", "N"}) {
    SCOPED_TRACE(key);
    TermSession term(SetupProgram(), {}, Vgl());
    ASSERT_TRUE(term.WaitForText(kMenuTop));
    term.Type("q");
    ASSERT_TRUE(term.WaitForText("Abort Changes?  Are You Sure [y/N]?"));
    Screen s = term.Capture();
    EXPECT_EQ(s.RowText(22), "");
    EXPECT_EQ(s.RowText(23), "Abort Changes?  Are You Sure [y/N]?");
    // Class colours with base 12: the capital 12, the lower case letter 12 - 8 = 4, the question
    // mark white.
    EXPECT_EQ(s.At(23, 0).fg, 12);   // A
    EXPECT_EQ(s.At(23, 1).fg, 4);    // b
    EXPECT_EQ(s.At(23, 13).fg, 15);  // ?
    term.Type(key);
    ASSERT_TRUE(WaitUntilGone(term, "Abort Changes?"));
    ASSERT_TRUE(term.WaitForText(kMenuTop));
    // Seeing the menu again is not enough, so this also checks that the program is still running a
    // little later.
    EXPECT_FALSE(term.WaitForExit(200));
    QuitWithoutSaving(term);
  }
  EXPECT_EQ(ReadBytes(Config()), ConfigLines("1"));
}

TEST_F(SetupTerm, MaintenanceEntriesWithoutMaintBat) {
  std::string vgl = Upper(Vgl());
  // The saved file has the maintenance lines, but this LORD has no MAINT.BAT. The menu must then
  // hide the saved values behind its notes.
  WriteBytes(Config(), ConfigLines("1", &vgl));
  TermSession term(SetupProgram(), {}, Vgl());
  ASSERT_TRUE(term.WaitForText(kMenuTop));
  Screen s = term.Capture();
  EXPECT_EQ(Value(s, 'P'), "Only In LORD 3.55+");
  EXPECT_EQ(Value(s, 'T'), "Not Needed");
  term.Type("P");
  ASSERT_TRUE(term.WaitForText("< EnTeR >"));
  s = term.Capture();
  EXPECT_EQ(s.RowText(10), "Sorry, This Only Works In LORD 3.55 And Above!!!");
  EXPECT_EQ(s.RowText(12), "< EnTeR >");
  term.Type("y\r");
  ASSERT_TRUE(term.WaitForText(kMenuTop));
  term.Type("T");
  ASSERT_TRUE(term.WaitForText("< EnTeR >"));
  s = term.Capture();
  EXPECT_EQ(s.RowText(10),
            "This Is Only Needed If You Have LORD 3.55 Or Above!!!");
  EXPECT_EQ(s.At(10, 0).fg, 12);
  term.Type("\r");
  ASSERT_TRUE(term.WaitForText(kMenuTop));
  term.Type("S");
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(term.exit_code(), 0);
  // The save writes eight lines where ten were read: the maintenance setting is dropped. It also
  // must not create a MAINT.BAT, since that file is how setup recognises a LORD with the option.
  EXPECT_EQ(ReadBytes(Config()), ConfigLines("1"));
  EXPECT_FALSE(PathExists(Maint()));
}

TEST_F(SetupTerm, MaintenanceEntriesWithMaintBat) {
  WriteBytes(Config(), ConfigLines("1", nullptr, kDosLord));
  WriteBytes(DosMaint(), "@ECHO OFF\r\n");
  TermSession term(SetupProgram(), {}, Vgl());
  ASSERT_TRUE(term.WaitForText(kMenuTop));
  Screen s = term.Capture();
  EXPECT_EQ(Value(s, 'P'), "N");
  EXPECT_EQ(Value(s, 'T'), "Not Needed");
  // T is refused while P is N, even though a MAINT.BAT exists; the path is wanted only once
  // Vigilorn runs from it.
  term.Type("t");
  ASSERT_TRUE(term.WaitForText("< EnTeR >"));
  s = term.Capture();
  EXPECT_EQ(s.RowText(10), "This Isn't Needed Unless You Have Vigilorn Run In");
  EXPECT_EQ(s.RowText(11), "LORD'S Daily Maintenance.");
  EXPECT_EQ(s.RowText(13), "< EnTeR >");
  term.Type("\r");
  ASSERT_TRUE(term.WaitForText(kMenuTop));
  term.Type("p");
  Answer(term, "NOTE : This Only Works In LORD 3.55+ --> ", "y");
  // Y from the menu goes straight on to the directory.
  Answer(term, "Please Enter The Path To Your Vigilorn Directory --> ",
         "d:\\vgl\\\r");
  ASSERT_TRUE(term.WaitForText(kMenuTop));
  s = term.Capture();
  EXPECT_EQ(Value(s, 'P'), "Y");
  // The typed "d:\vgl\" is kept in upper case and without its last backslash. No such directory
  // was made in this test, so a DOS path is accepted without being found on the host.
  EXPECT_EQ(Value(s, 'T'), "D:\\VGL");
  term.Type("s");
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(term.exit_code(), 0);
  std::string vgl = "D:\\VGL";
  EXPECT_EQ(ReadBytes(Config()), ConfigLines("1", &vgl, kDosLord));
  // The block goes after the lines that were there, and those stay unchanged.
  std::vector<std::string> maint = {"@ECHO OFF"};
  for (const std::string& line : Block()) maint.push_back(line);
  EXPECT_EQ(ReadBytes(DosMaint()), DosLines(maint));
}

// A LORD path without PLAYER.DAT: the note stays on the screen until Enter
// (the next question's screen would wipe it at once), and the menu marks it
// on a line of its own, the rows and their values where they were. S still
// saves the path.
TEST_F(SetupTerm, AWrongLordPathIsToldUntilEnterAndMarkedInTheMenu) {
  // This directory is never created, so it can have no PLAYER.DAT.
  const std::string wrong = dir_.File("lrod");
  TermSession term(SetupProgram(), {}, Vgl());
  Answer(term, "What Is The Path To Your LORD Directory --> ", wrong + "\r");
  ASSERT_TRUE(term.WaitForText("< EnTeR >"));
  // If the next question came without waiting for Enter, it would come within this pause, and the
  // capture would then show it instead of the note.
  usleep(300 * 1000);
  Screen s = term.Capture();
  EXPECT_EQ(s.RowText(11), "");
  EXPECT_EQ(s.RowText(12),
            "There Is No PLAYER.DAT In That Directory: Check The Path.");
  EXPECT_EQ(s.At(12, 0).fg, 14);
  EXPECT_EQ(s.RowText(13), "< EnTeR >");
  EXPECT_EQ(s.Text().find("What Is Your Name"), std::string::npos);
  term.Type("\r");
  Answer(term, "What Is Your Name/Alias", "Sysop Sam\r");
  Answer(term, "What Is The Name Of Your BBS?", "The Den\r");
  Answer(term, "Extra 7 Days Of Grace Period", "y");
  Answer(term, "Is Recommended --> ", "15,000,000\r");
  Answer(term, "Completely Reset A User", "y");
  Answer(term, "Randomly Set The User's Level", "n");
  // The four group questions that follow a reset, as in the last entry of kPaths. Each must leave
  // the screen before the next is looked for.
  for (const char* q :
       {"Decrease The User's Strength", "Decrease The User's Defense",
        "Strength, WITHOUT Changing Its Name",
        "strength, WITHOUT changing its name"}) {
    Answer(term, q, "n");
    ASSERT_TRUE(WaitUntilGone(term, q));
  }
  Answer(term, "Penalize Users That Are Level 6", "n");
  ASSERT_TRUE(term.WaitForText("or press <Q> to abort changes."));
  s = term.Capture();
  EXPECT_EQ(Value(s, 'A'), wrong);
  EXPECT_EQ(Value(s, 'T'), "Not Needed");
  // T keeps row 18, where MenuScreen has it too. The note takes row 20 after the blank one, and
  // the two lines of instructions move down from 20 and 21 to 21 and 22.
  EXPECT_EQ(s.RowText(18), "<T> Path To Vigilorn                 Not Needed");
  EXPECT_EQ(s.RowText(19), "");
  EXPECT_EQ(s.RowText(20),
            "There Is No PLAYER.DAT In The Path To LORD: Check Option A.");
  EXPECT_EQ(s.At(20, 0).fg, 14);
  EXPECT_EQ(s.RowText(21),
            "Press a letter to change an option, press <S> to quit and save,");
  EXPECT_EQ(s.RowText(22), "or press <Q> to abort changes.");
  term.Type("S");
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(term.exit_code(), 0);
  // The path is saved as typed, not upper-cased, and the "1" comes from the reset question
  // answered with y.
  EXPECT_EQ(ReadBytes(Config()), DosLines({wrong, "1", "The Den", "Sysop Sam",
                                           "Y", "0", "15,000,000", "N"}));
}

}  // namespace
