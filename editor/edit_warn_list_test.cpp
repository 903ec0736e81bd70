// The editor run in-process on scripted keys: its screens with their exact
// texts and colours, and the exact bytes each edit and delete leaves in
// VIGILORN.DAT.
#include "editor/edit_warn_list.h"

#include <gtest/gtest.h>

#include "tests/editor_support.h"
#include "tests/seams.h"
#include "tests/test_support.h"

namespace {

const std::string kEsc = "\x1B";

std::string Repeat(char c, size_t n) { return std::string(n, c); }

// An entry's bytes with one text field (at offset) rewritten: the length
// byte and the characters; what lies behind them stays.
std::string WithText(std::string bytes, int offset, const std::string& text) {
  bytes[offset] = static_cast<char>(text.size());
  bytes.replace(offset + 1, text.size(), text);
  return bytes;
}

// An entry's bytes with the byte at offset set (a 16-bit field's high byte
// is cleared, which suits the small values used here).
std::string WithByte(std::string bytes, int offset, uint8_t value) {
  bytes[offset] = static_cast<char>(value);
  if (offset == 256) bytes[257] = 0;
  return bytes;
}

// The colours BandWrite gives a text of length n in colour c (c above 8).
std::string Bands(size_t n, char dim, char bright) {
  size_t band = n / 5;
  return Repeat(dim, band) + Repeat(bright, band) + Repeat('F', band) +
         Repeat(bright, band) + Repeat(dim, n - 4 * band);
}

// The Enter prompt: '< EnTeR > '.
const ColourLine kEnterPrompt{"< EnTeR > ", "FF9ABCDDFF"};

// The names on the entry screens, in the order they were shown.
std::vector<std::string> NamesShown(const ConRecording& recording) {
  const std::string label = "<A> Player's Name: ";
  std::vector<std::string> names;
  for (int i = 0; i < BannerCount(recording); ++i) {
    std::vector<ColourLine> lines = LinesAfterBanner(recording, i);
    if (!lines.empty() && lines[0].text.starts_with(label)) {
      names.push_back(lines[0].text.substr(label.size()));
    }
  }
  return names;
}

class EditorRun : public ::testing::Test {
 protected:
  void SetUp() override { WriteBytes(dir_.File("CONFIG.DAT"), "C:\\LORD\r\n"); }

  void WriteList(const std::vector<TestEntry>& entries,
                 const std::string& fragment = "") {
    WriteBytes(List(), ListBytes(entries) + fragment);
  }
  std::string List() const { return dir_.File("VIGILORN.DAT"); }
  std::string ListNow() const { return ReadBytes(List()); }
  ConRecording Run(const std::string& keys) {
    return RunEditor(dir_.path(), keys);
  }

  ScopedTempDir dir_;
};

// ---- Start-up.

TEST_F(EditorRun, NotFoundScreenWhenEitherFileIsMissing) {
  const std::vector<ColourLine> expected = {
      {"VGLEdit Was Unable To Find \"VIGILORN.DAT.\"  This Means One Of The "
       "Following: ",
       "CCCC4444C444C444444C44C4444FCCCCCCCCFCCCFFFFC4444C44444C444C44C444C44"
       "444444FF"},
      {"", ""},
      {"You're Not In Your Vigilorn Directory ", Bands(38, '3', 'B')},
      {"      (This MUST Be Run From Your Vigilorn Directory!),",
       "333333FD5555DDDDDD55D555D5555D5555D55555555D55555555FFF"},
      {"You Haven't Run Vigilorn At All, Yet,", Bands(37, '4', 'C')},
      {"Or, You Have Previously Deleted All The Entries, With VGLEdit.",
       Bands(62, '1', '9')},
      {"", ""},
      kEnterPrompt,
  };
  for (const char* missing : {"VIGILORN.DAT", "CONFIG.DAT"}) {
    SCOPED_TRACE(missing);
    WriteBytes(dir_.File("CONFIG.DAT"), "x");
    WriteList({Shown("Bob")});
    ASSERT_TRUE(RemoveFile(dir_.File(missing)));
    std::string before = ListNow();
    ConRecording screen = Run("a \r");  // only Enter leaves it
    EXPECT_EQ(BannerCount(screen), 0);
    EXPECT_EQ(LinesAfterBanner(screen, -1), expected);
    EXPECT_EQ(screen.next_key, 3u);
    EXPECT_EQ(screen.clears, 2) << "cleared before and after";
    EXPECT_EQ(ListNow(), before);
  }
}

TEST_F(EditorRun, NoEntriesMessageWhenNothingIsShown) {
  const std::vector<ColourLine> expected = {
      {"There Are No Players That Are Currently Being Warned Or Penalized!",
       Bands(66, '5', 'D')},
      {"", ""},
      kEnterPrompt,
  };
  TestEntry far_back = Shown("Old");
  far_back.days_left = 32767;
  for (const std::vector<TestEntry>& list :
       {std::vector<TestEntry>{},
        {NamedX()},
        {Idle("Al"), NamedX(), far_back}}) {
    SCOPED_TRACE(list.size());
    WriteList(list);
    std::string before = ListNow();
    ConRecording screen = Run("\r");
    ASSERT_EQ(BannerCount(screen), 1);
    EXPECT_EQ(LinesAfterBanner(screen, 0), expected);
    EXPECT_EQ(ListNow(), before);
  }
}

TEST_F(EditorRun, BannerLetteringAndTitle) {
  WriteList({Shown("Bob")});
  ConRecording screen = Run(kEsc);
  ASSERT_EQ(BannerCount(screen), 1);
  // The banner's own lines are what the first entry screen follows.
  size_t banner_size = screen.text.find("<A>");
  std::vector<ColourLine> lines = SplitLines(
      screen.text.substr(0, banner_size), screen.attrs.substr(0, banner_size));
  ASSERT_EQ(lines.size(), 10u);
  const char line_colours[] = "15DFD51";
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(lines[i].text.size(), 72u);
    EXPECT_NE(lines[i].text.find('\xDB'), std::string::npos);
    EXPECT_EQ(lines[i].colours, Repeat(line_colours[i], lines[i].text.size()));
  }
  EXPECT_EQ(lines[7], (ColourLine{"", ""}));
  EXPECT_EQ(lines[8],
            (ColourLine{"               Vigilorn Editor Version 3.0",
                        "111111111111111A22222222A222222A2222222AFA"}));
  EXPECT_EQ(lines[9], (ColourLine{"", ""}));
}

// ---- The entry screen.

TEST_F(EditorRun, EntryScreenTextsAndColours) {
  TestEntry first = Shown("First");
  TestEntry middle;
  middle.name = "Bo`!b";  // LORD's colour code: "Bo" light red, "b" light cyan
  middle.real_name = "Robert Smith";
  middle.days_left = -3;
  middle.tried_dragon = 1;
  middle.grace_given = 7;  // not 1: shown as No
  TestEntry last = Shown("Last");
  WriteList({first, middle, last});
  std::string before = ListNow();
  ConRecording screen = Run(">>" + kEsc);

  EXPECT_EQ(LinesAfterBanner(screen, 1),
            (std::vector<ColourLine>{
                {"<A> Player's Name: Bob", "FDFFA22222F22A222FFCCB"},
                {"", ""},
                {"<B> Player's Real Name: Robert Smith",
                 "FDFFA22222F22A2222A222FFC44444"
                 "4C4444"},
                {"<C> Days Before Being Penalized: -3",
                 "FDFFA2222A222222A22222A22222222FFCC"},
                {"<D> Has Attempted To Kill The Dragon? Yes",
                 "FDFFA222A222222222A22A2222A222A22222FF"
                 "C44"},
                {"<E> Has Already Received A 7-Day Grace Period? No",
                 "FDFFA222A2222222A22222222AAAFA222A22222A22222FF"
                 "C4"},
                {"> Advance, < Decline, <X> Delete From VGL, <ESC> to EXIT",
                 "FFCCCCCCCFFFFCCCCCCCFFFDFFCCCCCCCCCCCCAAAFFFDDDFFCCCCCCC"},
                {"", ""},
                {"Which : ", "BBBBBBFF"},
            }));
  // Advance only on the first entry, Decline only on the last.
  EXPECT_EQ(LinesAfterBanner(screen, 0)[6],
            (ColourLine{"> Advance, <X> Delete From VGL, <ESC> to EXIT",
                        "FFCCCCCCCFFFDFFCCCCCCCCCCCCAAAFFFDDDFFCCCCCCC"}));
  EXPECT_EQ(LinesAfterBanner(screen, 2)[6],
            (ColourLine{"< Decline, <X> Delete From VGL, <ESC> to EXIT",
                        "FFCCCCCCCFFFDFFCCCCCCCCCCCCAAAFFFDDDFFCCCCCCC"}));
  EXPECT_EQ(ListNow(), before);
}

TEST_F(EditorRun, OneShownEntryHasNeitherAdvanceNorDecline) {
  WriteList({NamedX(), Shown("Only"), Idle("Later")});
  ConRecording screen = Run("><" + kEsc);
  EXPECT_EQ(NamesShown(screen),
            (std::vector<std::string>{"Only", "Only", "Only"}));
  EXPECT_EQ(LinesAfterBanner(screen, 2)[6].text,
            "<X> Delete From VGL, <ESC> to EXIT");
}

TEST_F(EditorRun, StepsOverHiddenEntriesBothWays) {
  TestEntry zero = Shown("Zero");
  zero.days_left = 0;
  WriteList({Idle("I0"), zero, NamedX(), Idle("I3"), NamedX(), Shown("Five"),
             Idle("I6")});
  ConRecording screen = Run(">><<" + kEsc);
  EXPECT_EQ(NamesShown(screen),
            (std::vector<std::string>{"Zero", "Five", "Five", "Zero", "Zero"}));
  // Each hidden entry took a pass of its own, showing nothing but the banner.
  EXPECT_EQ(BannerCount(screen), 5 + 3 + 3);
  EXPECT_EQ(screen.clears, 2 * 11 + 1);
}

TEST_F(EditorRun, TrailingFragmentIsNeverShown) {
  WriteList({Shown("Only")}, Repeat('\x05', 517));
  ConRecording screen = Run(">" + kEsc);
  EXPECT_EQ(NamesShown(screen), (std::vector<std::string>{"Only", "Only"}));
  EXPECT_EQ(LinesAfterBanner(screen, 0)[6].text,
            "<X> Delete From VGL, <ESC> to EXIT");
}

TEST_F(EditorRun, KeysWithoutACharacterAreNoCommands) {
  WriteList({Shown("One"), Shown("Two")});
  std::string before = ListNow();
  // F10 (0 'D'), Del (0 'S'), Shift-F5 (0 'X'), Home (0 'G'), PgDn (0 'Q').
  std::string keys = std::string("\0D\0S\0X\0G\0Q", 10) + "zq1" + kEsc;
  ConRecording screen = Run(keys);
  EXPECT_EQ(NamesShown(screen), (std::vector<std::string>{"One"}));
  EXPECT_EQ(screen.next_key, keys.size());
  EXPECT_EQ(ListNow(), before);
}

TEST_F(EditorRun, ArrowKeysStepAsTheAngleBracketsDo) {
  WriteList({Shown("One"), Idle("I1"), Shown("Two"), Shown("Three")});
  std::string before = ListNow();
  // Right (0 'M'), Down (0 'P'), Down at the last, Up (0 'H'), Left (0 'K'),
  // Left at the first.
  std::string keys = std::string("\0M\0P\0P\0H\0K\0K", 12) + kEsc;
  ConRecording screen = Run(keys);
  EXPECT_EQ(NamesShown(screen),
            (std::vector<std::string>{"One", "Two", "Three", "Three", "Two",
                                      "One", "One"}));
  EXPECT_EQ(ListNow(), before);
}

TEST_F(EditorRun, EscLeavesTheFileAsItWasAndClearsTheScreen) {
  WriteList({Shown("One"), Shown("Two")}, "tail");
  std::string before = ListNow();
  ConRecording screen = Run(kEsc);
  EXPECT_EQ(ListNow(), before);
  EXPECT_EQ(screen.text_at_clear, screen.text) << "cleared last";
  EXPECT_EQ(screen.next_key, 1u);
}

// ---- Edits: the file afterwards, byte for byte.

TEST_F(EditorRun, EachEditIsWrittenAtOnceAtItsRecord) {
  TestEntry bob = Shown("Bob");
  bob.day_stamp = -1234;
  const std::string old = EntryBytes(bob, EntryPattern());
  struct Case {
    const char* keys;
    std::string after;
  } cases[] = {
      {"Aby\r", WithText(old, 0, "Bobby")},
      // A shorter text leaves the bytes behind it as they were.
      {"A\b\b\bAl\r", WithText(old, 0, "Al")},
      {"A\b\b\b\r", WithText(old, 0, "")},
      {"B\b\b\b\bPlayer\r", WithText(old, 262, "Bob Player")},
      {"b\b\b\b\b\r", WithText(old, 262, "Bob ")},
      {"C\b3\r", WithByte(old, 256, 3)},
      {"C\b\r", WithByte(old, 256, 0)},   // an emptied number is 0
      {"C\b-\r", WithByte(old, 256, 0)},  // a minus cannot be typed
      {"c17\b\r", WithByte(old, 256, 51)},
      {"D", WithByte(old, 260, 1)},
      {"e", WithByte(old, 261, 1)},
      {"dD", old},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    WriteList({Shown("Al"), bob, Shown("Cy")}, "frag");
    Run(std::string(">") + c.keys + kEsc);
    EXPECT_EQ(ListNow(), EntryBytes(Shown("Al"), EntryPattern()) + c.after +
                             EntryBytes(Shown("Cy"), EntryPattern()) + "frag");
  }
}

TEST_F(EditorRun, EditScreensAndTheEntryShownAfterwards) {
  WriteList({Shown("Bob")});
  ConRecording screen = Run("Ad\rC\b7\rD" + kEsc);
  // A: the banner, the prompt and the name being edited.
  EXPECT_EQ(LinesAfterBanner(screen, 1),
            (std::vector<ColourLine>{
                {"Player's Name: Bobd", "D55555F55D555FFFFFF"}}));
  EXPECT_EQ(NamesShown(screen),
            (std::vector<std::string>{"Bob", "Bobd", "Bobd", "Bobd"}));
  // C: the note, then the number.
  EXPECT_EQ(LinesAfterBanner(screen, 3),
            (std::vector<ColourLine>{
                {"Please Note:  Any Value Above 7 Will Effectively",
                 "F777777F777FFFF777F77777F77777FFF7777F7777777777"},
                {"              Remove The User From The Data File.",
                 "77777777777777F777777F777F7777F7777F777F7777F777F"},
                {"", ""},
                {"Days Before Being Penalized: 5\b \b7",
                 "D5555D555555D55555D55555555FFFFFFF"},
            }));
  EXPECT_EQ(LinesAfterBanner(screen, 4)[3].text,
            "<C> Days Before Being Penalized: 7");
  EXPECT_EQ(LinesAfterBanner(screen, 5)[4].text,
            "<D> Has Attempted To Kill The Dragon? Yes");
}

TEST_F(EditorRun, FlagsOtherThanZeroOrOneShowAsNoAndToggleToOne) {
  TestEntry odd = Shown("Odd");
  odd.tried_dragon = 2;
  odd.grace_given = 255;
  WriteList({odd});
  ConRecording screen = Run("DEDE" + kEsc);
  const char* expected[][2] = {
      {"No", "No"}, {"Yes", "No"}, {"Yes", "Yes"}, {"No", "Yes"}, {"No", "No"}};
  for (int pass = 0; pass < 5; ++pass) {
    SCOPED_TRACE(pass);
    std::vector<ColourLine> lines = LinesAfterBanner(screen, pass);
    EXPECT_EQ(lines[4].text,
              std::string("<D> Has Attempted To Kill The Dragon? ") +
                  expected[pass][0]);
    EXPECT_EQ(lines[5].text,
              std::string("<E> Has Already Received A 7-Day Grace Period? ") +
                  expected[pass][1]);
  }
  odd.tried_dragon = 0;
  odd.grace_given = 0;
  EXPECT_EQ(ListNow(), ListBytes({odd}));
}

TEST_F(EditorRun, NameEndsAtEightyCharactersWithoutEnter) {
  WriteList({Shown("Bob"), Shown("Cy")});
  std::string typed = Repeat('n', 77);
  ConRecording screen = Run("A" + typed + "z" + kEsc);
  TestEntry renamed = Shown("Bob");
  renamed.name = "Bob" + typed;
  renamed.real_name = "Bob Real";
  TestEntry real = Shown("Cy");
  // The "z" after the 80th character is read as a command: nothing.
  EXPECT_EQ(ListNow(), ListBytes({renamed, real}));
  // B as well.
  WriteList({Shown("Bob")});
  Run("B" + Repeat('r', 72) + "D" + kEsc);
  TestEntry real_renamed = Shown("Bob");
  real_renamed.real_name = "Bob Real" + Repeat('r', 72);
  real_renamed.tried_dragon = 1;
  EXPECT_EQ(ListNow(), ListBytes({real_renamed}));
}

TEST_F(EditorRun, DaysAboveSevenHideTheEntryAndShowTheFirstShownOne) {
  WriteList({NamedX(), Shown("One"), Shown("Two"), Shown("Three")});
  ConRecording screen = Run(">>C\b9\r" + kEsc);
  EXPECT_EQ(NamesShown(screen),
            (std::vector<std::string>{"One", "Two", "Three", "One"}));
  TestEntry hidden = Shown("Three");
  hidden.days_left = 9;
  EXPECT_EQ(ListNow(),
            ListBytes({NamedX(), Shown("One"), Shown("Two"), hidden}));
  // Hidden at the end: the last shown entry is now Two.
  EXPECT_EQ(LinesAfterBanner(screen, 4)[6].text,
            "> Advance, <X> Delete From VGL, <ESC> to EXIT");
}

TEST_F(EditorRun, DaysAboveSevenOnTheOnlyShownEntryGiveTheNoEntriesMessage) {
  WriteList({Idle("Idle"), Shown("Only")});
  ConRecording screen = Run("C\b8\r\r");
  EXPECT_EQ(screen.next_key, 5u);
  EXPECT_EQ(Texts(LinesAfterBanner(screen, 2))[0],
            "There Are No Players That Are Currently Being Warned Or "
            "Penalized!");
  TestEntry hidden = Shown("Only");
  hidden.days_left = 8;
  EXPECT_EQ(ListNow(), ListBytes({Idle("Idle"), hidden}));
}

TEST_F(EditorRun, DaysTypedBeyondSixteenBitsKeepTheirLowSixteenBits) {
  struct Case {
    std::string typed;
    int16_t stored;
    bool hidden;
  } cases[] = {
      {"32767", 32767, true},    {"32768", -32768, false},
      {"40000", -25536, false},  {"65544", 8, true},
      {"65543", 7, false},       {"98304", -32768, false},
      {"2147483647", -1, false},  // the 32-bit maximum's low bits
      {"2147483648", 0, false},   // beyond 32 bits: not a number, 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    WriteList({Shown("Bob"), Shown("Cy")});
    ConRecording screen = Run(">C\b" + c.typed + "\r" + kEsc);
    TestEntry after = Shown("Cy");
    after.days_left = c.stored;
    EXPECT_EQ(ListNow(), ListBytes({Shown("Bob"), after}));
    EXPECT_EQ(NamesShown(screen).back(), c.hidden ? "Bob" : "Cy");
    if (!c.hidden) {
      EXPECT_EQ(LinesAfterBanner(screen, 3)[3].text,
                "<C> Days Before Being Penalized: " + std::to_string(c.stored));
    }
  }
}

TEST_F(EditorRun, RenamingToXHidesTheEntryAndStepsForward) {
  WriteList({Shown("One"), Shown("Two")});
  ConRecording screen = Run("A\b\b\bX\r" + kEsc);
  EXPECT_EQ(NamesShown(screen), (std::vector<std::string>{"One", "Two"}));
  const std::string x =
      WithText(EntryBytes(Shown("One"), EntryPattern()), 0, "X");
  EXPECT_EQ(ListNow(), x + EntryBytes(Shown("Two"), EntryPattern()));
  // Renaming the last shown entry ends the editor: no further key is read.
  screen = Run(">A\b\b\bX\r");
  EXPECT_EQ(ListNow(),
            x + WithText(EntryBytes(Shown("Two"), EntryPattern()), 0, "X"));
  EXPECT_EQ(screen.text_at_clear, screen.text);
}

TEST_F(EditorRun, SteppingBackPastAHiddenFirstEntryEndsTheEditor) {
  WriteList({Shown("One"), Shown("Two"), Shown("Three")});
  // One becomes X; Two is shown; "<" steps back onto One, which is hidden
  // and was the first shown entry, so the editor ends.
  ConRecording screen = Run("A\b\b\bX\r<");
  EXPECT_EQ(NamesShown(screen), (std::vector<std::string>{"One", "Two"}));
  EXPECT_EQ(screen.next_key, screen.keys.size());
}

// ---- Deletes.

TEST_F(EditorRun, ConfirmationWithNOrEnterChangesNothing) {
  WriteList({Shown("One"), Shown("Two")}, "frag");
  std::string before = ListNow();
  // At the question, letters other than Y and N and keys without a
  // character (Shift-F6 is 0 'Y') do nothing.
  ConRecording screen = Run("X" + std::string("a\0Y", 3) + "n" + "X\r" + kEsc);
  EXPECT_EQ(ListNow(), before);
  EXPECT_EQ(NamesShown(screen),
            (std::vector<std::string>{"One", "One", "One"}));
  std::vector<ColourLine> lines = LinesAfterBanner(screen, 0);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[8].text, "Which : ");
  EXPECT_EQ(lines[9],
            (ColourLine{"Are You Sure [y/N]?", "D555D555D5555F5FDFF"}));
}

TEST_F(EditorRun, DeletingInTheMiddleShowsTheNextShownEntry) {
  WriteList({Shown("One"), Shown("Two"), NamedX(), Idle("Idle"), Shown("Five")},
            "frag");
  ConRecording screen = Run(">Xy" + kEsc);
  EXPECT_EQ(ListNow(),
            ListBytes({Shown("One"), NamedX(), Idle("Idle"), Shown("Five")}) +
                "frag");
  EXPECT_EQ(NamesShown(screen),
            (std::vector<std::string>{"One", "Two", "Five"}));
  EXPECT_EQ(LinesAfterBanner(screen, 4)[6].text,
            "< Decline, <X> Delete From VGL, <ESC> to EXIT");
}

TEST_F(EditorRun, DeletingTheFirstShownEntryShowsTheNextOne) {
  WriteList(
      {NamedX(), Shown("One"), Idle("Idle"), Shown("Two"), Shown("Three")});
  ConRecording screen = Run("XY" + kEsc);
  EXPECT_EQ(ListNow(),
            ListBytes({NamedX(), Idle("Idle"), Shown("Two"), Shown("Three")}));
  EXPECT_EQ(NamesShown(screen), (std::vector<std::string>{"One", "Two"}));
  // Two is now the first shown entry: no Decline.
  EXPECT_EQ(LinesAfterBanner(screen, 2)[6].text,
            "> Advance, <X> Delete From VGL, <ESC> to EXIT");
}

TEST_F(EditorRun, DeletingTheLastShownEntryShowsTheOneBefore) {
  WriteList(
      {Shown("One"), Shown("Two"), NamedX(), Shown("Three"), Idle("Idle")},
      "frag");
  ConRecording screen = Run(">>XY" + kEsc);
  EXPECT_EQ(
      ListNow(),
      ListBytes({Shown("One"), Shown("Two"), NamedX(), Idle("Idle")}) + "frag");
  EXPECT_EQ(NamesShown(screen),
            (std::vector<std::string>{"One", "Two", "Three", "Two"}));
  EXPECT_EQ(LinesAfterBanner(screen, 4)[6].text,
            "< Decline, <X> Delete From VGL, <ESC> to EXIT");
}

TEST_F(EditorRun, DeletingTheOnlyShownEntryKeepsHiddenOnesAndEnds) {
  WriteList({NamedX(), Shown("Only"), Idle("Idle")}, "frag");
  ConRecording screen = Run("XY");
  EXPECT_EQ(ListNow(), ListBytes({NamedX(), Idle("Idle")}) + "frag");
  EXPECT_EQ(screen.text_at_clear, screen.text);
  // The last record as well.
  WriteList({Idle("Idle"), Shown("Only")});
  Run("XY");
  EXPECT_EQ(ListNow(), ListBytes({Idle("Idle")}));
}

TEST_F(EditorRun, DeletingTheOnlyRecordDeletesTheFile) {
  WriteList({Shown("Only")});
  ConRecording screen = Run("XY");
  EXPECT_FALSE(PathExists(List()));
  EXPECT_EQ(screen.text_at_clear, screen.text);
  // The next start shows the not-found screen.
  screen = Run("\r");
  EXPECT_EQ(Texts(LinesAfterBanner(screen, -1))[0],
            "VGLEdit Was Unable To Find \"VIGILORN.DAT.\"  This Means One Of "
            "The Following: ");
}

TEST_F(EditorRun, DeletingEveryEntryOneByOne) {
  WriteList({Shown("One"), Shown("Two"), Shown("Three")}, "f");
  ConRecording screen = Run("XY>XYXY");
  EXPECT_EQ(NamesShown(screen),
            (std::vector<std::string>{"One", "Two", "Three", "Two"}));
  // The last record goes with the file; the fragment is no entry.
  EXPECT_FALSE(PathExists(List()));
}

// ---- End of input and failures.

TEST_F(EditorRun, EndOfInputEndsAtOnceWithEveryEditOnDisk) {
  SKIP_UNLESS_POSIX_HOST(
      "a death test's child shares the parent's files only with fork");
  WriteList({Shown("One"), Shown("Two")});
  EXPECT_EXIT(ExitOnStop([&] { Run(">DE"); }), ::testing::ExitedWithCode(1),
              "Input ended");
  TestEntry two = Shown("Two");
  two.tried_dragon = 1;
  two.grace_given = 1;
  EXPECT_EQ(ListNow(), ListBytes({Shown("One"), two}));
  // In the middle of a name: nothing of it is stored.
  EXPECT_EXIT(ExitOnStop([&] { Run("Azz"); }), ::testing::ExitedWithCode(1),
              "Input ended");
  EXPECT_EQ(ListNow(), ListBytes({Shown("One"), two}));
}

// Writes beyond the first entry fail: the file size limit stops them.
void LimitFileSizeToOneEntry() { LimitFileSize(518); }

TEST_F(EditorRun, FailedSaveIsReportedWithRoutineAndFile) {
  SKIP_UNLESS_POSIX_HOST("another user and file modes are POSIX's");
  WriteList({Shown("One"), Shown("Two")});
  EXPECT_EXIT(ExitOnStop([&] {
                LimitFileSizeToOneEntry();
                Run("D>D");
              }),
              ::testing::ExitedWithCode(101),
              "Runtime error 101 at SaveEntry \\(VIGILORN\\.DAT\\)\\.");
  TestEntry one = Shown("One");
  one.tried_dragon = 1;
  EXPECT_EQ(ListNow(), ListBytes({one, Shown("Two")}));
}

TEST_F(EditorRun, FailedRemoveIsReportedWithRoutineAndFile) {
  SKIP_UNLESS_POSIX_HOST("another user and file modes are POSIX's");
  WriteList({Shown("One"), Shown("Two"), Shown("Three")});
  EXPECT_EXIT(ExitOnStop([&] {
                LimitFileSizeToOneEntry();
                Run("XY");
              }),
              ::testing::ExitedWithCode(101),
              "Runtime error 101 at RemoveEntryRecord \\(VIGILORN\\.DAT\\)\\.");
}

// Takes away the rights on the list's directory and its files that the
// test sets up, as a user other than the owner. When the tests run as root,
// the process becomes nobody, for whom the modes count.
void BecomeOtherUser() { ASSERT_TRUE(BecomeNobody()); }

TEST_F(EditorRun, FailedOpenIsReportedWithRoutineAndFile) {
  SKIP_UNLESS_POSIX_HOST("another user and file modes are POSIX's");
  WriteList({Shown("One")});
  ASSERT_TRUE(SetMode(dir_.path(), 0755));
  ASSERT_TRUE(SetMode(dir_.File("CONFIG.DAT"), 0644));
  ASSERT_TRUE(SetMode(List(), 0444));  // readable, not writable
  EXPECT_EXIT(ExitOnStop([&] {
                BecomeOtherUser();
                Run(kEsc);
              }),
              ::testing::ExitedWithCode(5),
              "Runtime error 5 at OpenWarnList \\(VIGILORN\\.DAT\\)\\.");
}

// In a directory the editor may not change, deleting the only record fails
// at the file's removal, and deleting the last shown entry (with a hidden
// one kept) at the new list's writing beside the old one.
TEST_F(EditorRun, FailedDeleteIsReportedWithRoutineAndFile) {
  SKIP_UNLESS_POSIX_HOST("another user and file modes are POSIX's");
  struct Case {
    std::vector<TestEntry> entries;
    const char* report;
  };
  for (const Case& c :
       {Case{{Shown("One")},
             "Runtime error 5 at DeleteWarnFile \\(VIGILORN\\.DAT\\)\\.\n"
             "Permission denied"},
        Case{{Shown("One"), Idle("Idle")},
             "Runtime error 5 at RemoveEntryRecord \\(VIGILORN\\.DAT\\)\\.\n"
             "Permission denied"}}) {
    SCOPED_TRACE(c.report);
    WriteList(c.entries);
    ASSERT_TRUE(SetMode(dir_.path(), 0755));  // no new or removed names
    ASSERT_TRUE(SetMode(dir_.File("CONFIG.DAT"), 0644));
    ASSERT_TRUE(SetMode(List(), 0666));
    EXPECT_EXIT(ExitOnStop([&] {
                  BecomeOtherUser();
                  Run("XY");
                }),
                ::testing::ExitedWithCode(5),
                std::string("^") + c.report + "\n$");
    EXPECT_EQ(ListNow(), ListBytes(c.entries));
    EXPECT_EQ(Listing(dir_.path()),  // no temporary left
              (std::vector<std::string>{"CONFIG.DAT", "VIGILORN.DAT"}));
  }
}

}  // namespace
