// vgledit as built, on a real terminal (tmux) and with keys on a pipe: the
// screens as the sysop sees them, the keys of a real keyboard, the exit
// codes, and the file afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/record_bytes.h"
#include "tests/term_harness.h"
#include "tests/test_support.h"

namespace {

std::string Editor() { return BinDir() + "/vgledit"; }

// A warning entry with LastDayStamp 1337.
std::string Entry(const std::string& name, const std::string& real_name,
                  int16_t days_left, uint8_t tried = 0, uint8_t grace = 0) {
  return EntryBytes({name, real_name, days_left, 1337, tried, grace});
}

class EditorTerm : public ::testing::Test {
 protected:
  void SetUp() override { WriteBytes(dir_.File("CONFIG.DAT"), "C:\\LORD\r\n"); }
  std::string List() const { return dir_.File("VIGILORN.DAT"); }
  ScopedTempDir dir_;
};

TEST_F(EditorTerm, NotFoundScreen) {
  TermSession term(Editor(), {}, dir_.path());
  ASSERT_TRUE(term.WaitForText("< EnTeR >"));
  Screen s = term.Capture();
  EXPECT_EQ(s.Text(),
            "VGLEdit Was Unable To Find \"VIGILORN.DAT.\"  This Means One Of "
            "The Following:\n"
            "\n"
            "You're Not In Your Vigilorn Directory\n"
            "      (This MUST Be Run From Your Vigilorn Directory!),\n"
            "You Haven't Run Vigilorn At All, Yet,\n"
            "Or, You Have Previously Deleted All The Entries, With VGLEdit.\n"
            "\n"
            "< EnTeR >");
  EXPECT_EQ(s.Foregrounds(0, 0, 8),
            (std::vector<int>{12, 12, 12, 12, 4, 4, 4, 4}));
  EXPECT_EQ(s.Foregrounds(2, 0, 8),  // bands of 7: cyan, then light cyan
            (std::vector<int>{3, 3, 3, 3, 3, 3, 3, 11}));
  EXPECT_EQ(s.At(3, 6).fg, 15);   // "("
  EXPECT_EQ(s.At(3, 12).fg, 13);  // "M" of MUST
  term.Type("\r");
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(term.exit_code(), 1);
}

TEST_F(EditorTerm, EntryScreenKeysAndEdits) {
  WriteBytes(List(), Entry("Bo`!b", "Robert Smith", 5) + Entry("X", "Gone", 3) +
                         Entry("Cy", "Cy Real", -2, 7));
  TermSession term(Editor(), {}, dir_.path());
  ASSERT_TRUE(term.WaitForText("Which : "));
  Screen s = term.Capture();
  EXPECT_EQ(s.RowText(8), "               Vigilorn Editor Version 3.0");
  EXPECT_EQ(s.RowText(10), "<A> Player's Name: Bob");
  EXPECT_EQ(s.Foregrounds(10, 19, 3), (std::vector<int>{12, 12, 11}));
  EXPECT_EQ(s.RowText(12), "<B> Player's Real Name: Robert Smith");
  EXPECT_EQ(s.RowText(13), "<C> Days Before Being Penalized: 5");
  EXPECT_EQ(s.RowText(14), "<D> Has Attempted To Kill The Dragon? No");
  EXPECT_EQ(s.RowText(15), "<E> Has Already Received A 7-Day Grace Period? No");
  EXPECT_EQ(s.RowText(16), "> Advance, <X> Delete From VGL, <ESC> to EXIT");
  EXPECT_EQ(s.Foregrounds(16, 0, 11),
            (std::vector<int>{15, 15, 12, 12, 12, 12, 12, 12, 12, 15, 15}));
  EXPECT_EQ(s.RowText(18), "Which :");
  EXPECT_EQ(s.Foregrounds(18, 0, 8),
            (std::vector<int>{11, 11, 11, 11, 11, 11, 15, 15}));
  EXPECT_EQ(s.cursor_row, 18);
  EXPECT_EQ(s.cursor_col, 8);

  // F10 (0 'D') is no command. The arrows step as > and < do: Down over
  // the hidden entry to Cy, Left back to Bob; then ">" to Cy again.
  term.SendKey("F10");
  term.SendKey("Down");
  ASSERT_TRUE(term.WaitForText("Player's Name: Cy"));
  term.SendKey("Left");
  ASSERT_TRUE(term.WaitForText("Player's Name: Bob"));
  term.Type(">");
  ASSERT_TRUE(term.WaitForText("Player's Name: Cy"));
  s = term.Capture();
  EXPECT_EQ(s.RowText(13), "<C> Days Before Being Penalized: -2");
  EXPECT_EQ(s.RowText(14), "<D> Has Attempted To Kill The Dragon? No");
  EXPECT_EQ(s.RowText(16), "< Decline, <X> Delete From VGL, <ESC> to EXIT");

  term.Type("d");
  ASSERT_TRUE(term.WaitForText("Dragon? Yes"));
  term.Type("a");
  ASSERT_TRUE(term.WaitForText("Player's Name: Cy"));
  term.SendKey("BSpace");
  term.Type("al\r");
  ASSERT_TRUE(term.WaitForText("<A> Player's Name: Cal"));
  term.SendKey("Escape");
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(term.exit_code(), 0);
  std::string cal = Entry("Cy", "Cy Real", -2, 1);
  cal[0] = 3;
  cal.replace(1, 3, "Cal");
  EXPECT_EQ(ReadBytes(List()),
            Entry("Bo`!b", "Robert Smith", 5) + Entry("X", "Gone", 3) + cal);
}

TEST_F(EditorTerm, DeleteAsksFirst) {
  WriteBytes(List(), Entry("One", "One Real", 5) + Entry("Two", "Two Real", 4));
  TermSession term(Editor(), {}, dir_.path());
  ASSERT_TRUE(term.WaitForText("Which : "));
  term.Type("x");
  ASSERT_TRUE(term.WaitForText("Are You Sure [y/N]?"));
  Screen s = term.Capture();
  EXPECT_EQ(s.RowText(19), "Are You Sure [y/N]?");
  EXPECT_EQ(s.Foregrounds(19, 0, 4), (std::vector<int>{13, 5, 5, 5}));
  term.Type("y");
  ASSERT_TRUE(term.WaitForText("Player's Name: Two"));
  s = term.Capture();
  EXPECT_EQ(s.RowText(16), "<X> Delete From VGL, <ESC> to EXIT");
  EXPECT_EQ(ReadBytes(List()), Entry("Two", "Two Real", 4));
  term.Type("xy");
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(term.exit_code(), 0);
  EXPECT_FALSE(PathExists(List()));
}

TEST_F(EditorTerm, NoEntriesMessage) {
  WriteBytes(List(), Entry("Idle", "Idle Real", 8));
  TermSession term(Editor(), {}, dir_.path());
  ASSERT_TRUE(term.WaitForText("< EnTeR >"));
  Screen s = term.Capture();
  EXPECT_EQ(s.RowText(10),
            "There Are No Players That Are Currently Being Warned Or "
            "Penalized!");
  EXPECT_EQ(s.RowText(12), "< EnTeR >");
  term.Type("\r");
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(term.exit_code(), 0);
  EXPECT_EQ(ReadBytes(List()), Entry("Idle", "Idle Real", 8));
}

TEST(EditorProgram, EndOfInputEndsAtOnceWithEditsOnDisk) {
  ScopedTempDir dir;
  WriteBytes(dir.File("CONFIG.DAT"), "");
  WriteBytes(dir.File("VIGILORN.DAT"), Entry("One", "One Real", 5));
  ProgramResult run = RunProgram(Editor(), {}, dir.path(), "dC\b6\r");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(ReadBytes(dir.File("VIGILORN.DAT")),
            Entry("One", "One Real", 6, 1));
  EXPECT_NE(run.out.find("<C> Days Before Being Penalized: 6"),
            std::string::npos);
}

TEST(EditorProgram, CommandLine) {
  ScopedTempDir dir;
  ProgramResult help = RunProgram(Editor(), {"--help"}, dir.path(), "");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("VIGILORN.DAT"), std::string::npos);
  ProgramResult version = RunProgram(Editor(), {"--version"}, dir.path(), "");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "Vigilorn 3.0\n");
  ProgramResult bad = RunProgram(Editor(), {"x"}, dir.path(), "");
  EXPECT_EQ(bad.exit_code, 2);
  // With no files at all: the not-found screen, Enter, exit 1.
  ProgramResult none = RunProgram(Editor(), {}, dir.path(), "\r");
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_EQ(none.err, "vgledit: VIGILORN.DAT not found in " + dir.path() +
                          ": start vgledit from the Vigilorn directory (or "
                          "the nightly run has not made a warning list yet); "
                          "nothing was changed\n");
  EXPECT_NE(none.out.find("VGLEdit Was Unable To Find"), std::string::npos);
  // Input that ends at the screen's Enter still leaves the reason.
  ProgramResult ended = RunProgram(Editor(), {}, dir.path(), "");
  EXPECT_EQ(ended.exit_code, 1);
  EXPECT_EQ(ended.err,
            none.err + "vgledit: Input ended: no more keys can be read.\n");
}

// --list reads the list as it is, lock or no lock, and writes it as text.
TEST(EditorProgram, ListWritesTheEntriesAsTabSeparatedText) {
  const std::string header =
      "Index\tName\tRealName\tDaysLeft\tTriedDragon\tGraceGiven\t"
      "LastDayStamp\tShown\n";
  ScopedTempDir dir;
  ProgramResult none = RunProgram(Editor(), {"--list"}, dir.path(), "");
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "vgledit: CONFIG.DAT not found in " + dir.path() +
                          ": start vgledit --list in the Vigilorn directory "
                          "(or name it with -C)\n");
  // Before the first night (or after the last entry was deleted) the
  // Vigilorn directory has no list yet: the header alone.
  WriteBytes(dir.File("CONFIG.DAT"), "C:\\LORD\r\n");
  ProgramResult empty = RunProgram(Editor(), {"--list"}, dir.path(), "");
  EXPECT_EQ(empty.exit_code, 0) << empty.err;
  EXPECT_EQ(empty.out, header);
  EXPECT_EQ(empty.err, "");
  EXPECT_FALSE(PathExists(dir.File("VIGILORN.DAT")));

  WriteBytes(dir.File("VIGILORN.DAT"),
             EntryBytes({"Lyra", "Lyra Real", 2, 40}) +
                 EntryBytes({"`#Bo`!b`2", "`2Robert", 7, 41}));
  ProgramResult listed = RunProgram(Editor(), {"--list"}, dir.path(), "");
  EXPECT_EQ(listed.exit_code, 0) << listed.err;
  EXPECT_EQ(listed.out, header +
                            "0\tLyra\tLyra Real\t2\t0\t0\t40\tyes\n"
                            "1\t`#Bo`!b`2\t`2Robert\t7\t0\t0\t41\tyes\n");
  EXPECT_EQ(listed.err, "");
  // --plain: the names as the editor's screen shows them, from anywhere
  // with -C.
  ScopedTempDir elsewhere;
  ProgramResult plain = RunProgram(
      Editor(), {"-C", dir.path(), "--list", "--plain"}, elsewhere.path(), "");
  EXPECT_EQ(plain.exit_code, 0) << plain.err;
  EXPECT_EQ(plain.out, header +
                           "0\tLyra\tLyra Real\t2\t0\t0\t40\tyes\n"
                           "1\tBob`2\tRobert\t7\t0\t0\t41\tyes\n");
  ProgramResult alone = RunProgram(Editor(), {"--plain"}, dir.path(), "");
  EXPECT_EQ(alone.exit_code, 2);
  EXPECT_EQ(alone.err,
            "vgledit: option '--plain' goes only with '--list'\n"
            "Try 'vgledit --help' for more information.\n");
}

// The listing reads the list a block at a time: a list of 100 MB is
// listed whole in a small part of that (the whole list read at once took
// all of it, and more).
TEST(EditorProgram, ListTakesMemoryThatDoesNotGrowWithTheList) {
  ScopedTempDir dir;
  WriteBytes(dir.File("CONFIG.DAT"), "C:\\LORD\r\n");
  const int entries = 200000;
  {
    // Written a block at a time: the test's own memory counts in the
    // child's too, up to its exec.
    const std::string entry = EntryBytes({"Lyra", "Lyra Real", 2, 40});
    std::string block;
    for (int i = 0; i < 1000; ++i) block += entry;
    std::ofstream out(dir.File("VIGILORN.DAT"), std::ios::binary);
    for (int i = 0; i < entries / 1000; ++i) out << block;
  }
  long own = LargestOwnMemoryKiB();
  // A sanitized build keeps freed memory aside for a while (its
  // quarantine), which would count here as memory the list took.
  ProgramResult listed =
      RunProgram(Editor(), {"--list"}, dir.path(), "",
                 {{"ASAN_OPTIONS", "quarantine_size_mb=0"}}, 120);
  EXPECT_EQ(listed.exit_code, 0) << listed.err;
  EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'),
            entries + 1);
  const std::string last =
      std::to_string(entries - 1) + "\tLyra\tLyra Real\t2\t0\t0\t40\tyes\n";
  EXPECT_TRUE(listed.out.ends_with("\n" + last));
  // The listing took less than a third of the list above what the test
  // itself took (which the child has until its exec).
  EXPECT_LT(LargestChildMemoryKiB(), own + 32 * 1024);
}

}  // namespace
