// What the nightly program shows, colour by colour: in-process through the
// console recording, and once on a real terminal.
#include <gtest/gtest.h>

#include <optional>

#include "nightly/nightly_run.h"
#include "platform/terminal.h"
#include "tests/console_capture.h"
#include "tests/fault_support.h"
#include "tests/nightly_support.h"
#include "tests/seams.h"
#include "tests/term_harness.h"

namespace {

// Runs the whole night in-process, in dir, with the console recorded.
struct RecordedRun {
  ConRecording rec;
  int exit_code = -1;
  explicit RecordedRun(const std::string& dir) {
    ScopedCurrentDir in_dir(dir);
    ScopedFixedClock clock({13, 45, 0, 0}, {2026, 3, 7});
    ScopedConsoleRecording recorded(&rec);
    exit_code = RunNightly();
  }
  // The foreground colours (one hex digit a character) of the first
  // occurrence of text at or after the last screen clear.
  std::string ColoursOf(const std::string& text) const {
    size_t from = rec.text_at_clear.size();
    size_t at = rec.text.find(text, from);
    EXPECT_NE(at, std::string::npos) << text << " not in " << rec.text;
    if (at == std::string::npos) return "";
    return ColourDigits(std::string_view(rec.attrs).substr(at, text.size()));
  }
  std::string Screen() const {
    return rec.text.substr(rec.text_at_clear.size());
  }
};

TEST(NightlyConsole, WarningLineColoursAndTitle) {
  NightlyDirs d;
  d.WriteConfig({});
  d.WritePlayers({MakePlayer("`!Bo", "Bo Real", 12, 20000000, 50)});
  d.WriteEntries({MakeEntry("`!Bo", "Bo Real", 3, 49)});
  RecordedRun run(d.system);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.rec.clears, 1);
  EXPECT_EQ(run.rec.beeps, 0);
  // Lettering in blue, magenta and light magenta, a line each.
  EXPECT_EQ(run.ColoursOf("          _  _ _ ____ _ _    ____ ____ _  _"),
            std::string(43, '1'));
  EXPECT_EQ(run.ColoursOf("          |  | | | __ | |    |  | |__/ |\\ |"),
            std::string(43, '5'));
  EXPECT_EQ(run.ColoursOf("           \\/  | |__] | |___ |__| |  \\ | \\|"),
            std::string(43, 'D'));
  EXPECT_EQ(run.ColoursOf("Vigilorn Version 3.0"), "A22222222A2222222AFA");
  // The name's colour code takes effect and is not shown.
  EXPECT_NE(run.Screen().find("Now Warning Player 0, Bo. (2 Days Before "
                              "Being Penalized!)\r\n"),
            std::string::npos);
  EXPECT_EQ(run.ColoursOf("Now Warning Player 0, "), "D555D5555555D555555FFF");
  EXPECT_EQ(run.ColoursOf("Bo. ("), "BBBBB");
  EXPECT_EQ(run.ColoursOf("2 Days Before Being Penalized!)"),
            "FFA2222A222222A22222A22222222FF");
}

TEST(NightlyConsole, PenaltyLineColours) {
  NightlyDirs d;
  d.WriteConfig({});
  d.WritePlayers({MakePlayer("`!Bo", "Bo Real", 12, 20000000, 50)});
  d.WriteEntries({MakeEntry("`!Bo", "Bo Real", 1, 49)});
  RecordedRun run(d.system);
  // The name is written as it stands here, colour code and all.
  EXPECT_EQ(run.ColoursOf("Now Penalizing Player 0, `!Bo."),
            "D555D5555555555D555555FFFFFC4F");
}

TEST(NightlyConsole, QuietNightReportColours) {
  NightlyDirs d;
  d.WriteConfig({});
  d.WritePlayers({MakePlayer("Bo", "Bo Real", 12, 20, 50)});
  RecordedRun run(d.system);
  EXPECT_EQ(run.rec.clears, 2);
  // Five bands of 10, 10, 10, 10 and 12 characters.
  EXPECT_EQ(
      run.ColoursOf("No Players in LORD to warn or penalize at this time!"),
      std::string(10, '5') + std::string(10, 'D') + std::string(10, 'F') +
          std::string(10, 'D') + std::string(12, '5'));
  EXPECT_EQ(run.ColoursOf("Either No One Is At 15000000 Experience"),
            "C444444C44C444C44C44FFFFFFFFFC444444444");
  EXPECT_EQ(run.ColoursOf("Warned/Penalized."), "C44444FC44444444F");
}

TEST(NightlyConsole, MissingConfigMessageAndBeep) {
  NightlyDirs d;
  RecordedRun run(d.system);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.rec.beeps, 1);
  EXPECT_EQ(run.ColoursOf("You need to run VGLSETUP first!"),
            "555DDDFFFDDD555"
            "5FFFFFFFF"
            "5DFD555");
}

TEST(NightlyConsole, MissingPlayerFileMessageAndBeep) {
  NightlyDirs d;
  d.WriteConfig({});
  RecordedRun run(d.system);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.rec.clears, 1);
  EXPECT_EQ(run.rec.beeps, 1);
  // 76 characters in five bands of 15, the last 16 dim.
  const std::string line =
      "    You need to have had some players in LORD before this program will "
      "work!";
  EXPECT_EQ(run.Screen().substr(run.Screen().size() - line.size() - 2),
            line + "\r\n");
  EXPECT_EQ(run.ColoursOf(line),
            std::string(15, '5') + std::string(15, 'D') + std::string(15, 'F') +
                std::string(15, 'D') + std::string(16, '5'));
}

TEST(NightlyConsole, ProblemsAreLightRedWithABeep) {
  NightlyDirs d;
  d.WriteConfig({.penalties = "none"});
  RecordedRun run(d.system);
  EXPECT_EQ(run.rec.beeps, 1);
  const std::string line =
      "The penalty setting on line 2 of CONFIG.DAT is not a number.";
  EXPECT_EQ(run.ColoursOf(line), std::string(line.size(), 'C'));
}

TEST(NightlyTerminal, WarningScreenOnARealTerminal) {
  NightlyDirs d;
  d.WriteConfig({});
  d.WritePlayers({MakePlayer("`!Bo", "Bo Real", 12, 20000000, 50),
                  MakePlayer("Cy", "Cy Real", 12, 20000000, 60)});
  d.WriteEntries(
      {MakeEntry("`!Bo", "Bo Real", 3, 49), MakeEntry("Cy", "Cy Real", 1, 59)});
  TermSession term(kFakeTime, FakeTimeArgs(kRunTime), d.system, FakeTimeEnv());
  ASSERT_TRUE(term.WaitForExit(10000));
  EXPECT_EQ(term.exit_code(), 0);
  Screen s = term.Capture();
  EXPECT_EQ(s.RowText(0), "          _  _ _ ____ _ _    ____ ____ _  _");
  EXPECT_EQ(s.At(0, 10).fg, 1);
  EXPECT_EQ(s.At(1, 10).fg, 5);
  EXPECT_EQ(s.At(2, 11).fg, 13);
  EXPECT_EQ(s.RowText(4), "                  Vigilorn Version 3.0");
  EXPECT_EQ(s.At(4, 18).fg, 10);  // V
  EXPECT_EQ(s.At(4, 19).fg, 2);   // i
  EXPECT_EQ(s.RowText(7),
            "Now Warning Player 0, Bo. (2 Days Before Being Penalized!)");
  EXPECT_EQ(s.At(7, 0).fg, 13);   // N
  EXPECT_EQ(s.At(7, 1).fg, 5);    // o
  EXPECT_EQ(s.At(7, 19).fg, 15);  // 0
  EXPECT_EQ(s.At(7, 22).fg, 11);  // B, coloured by the name's own code
  EXPECT_EQ(s.At(7, 27).fg, 15);  // 2
  EXPECT_EQ(s.At(7, 29).fg, 10);  // D
  EXPECT_EQ(s.At(7, 30).fg, 2);   // a
  EXPECT_EQ(s.RowText(8), "Now Penalizing Player 1, Cy.");
  EXPECT_EQ(s.At(8, 25).fg, 12);  // C
  EXPECT_EQ(s.At(8, 26).fg, 4);   // y
  EXPECT_EQ(s.At(8, 27).fg, 15);  // .
}

// A run started by hand while the directory is taken says for whom it
// waits, then runs the night once the holder lets go. -C names the
// directory from elsewhere.
TEST(NightlyTerminal, AWaitForTheLockIsOneLine) {
  for (bool nightly : {true, false}) {
    SCOPED_TRACE(nightly ? "the nightly run" : "another program");
    NightlyDirs d;
    d.WriteConfig({});
    d.WritePlayers({MakePlayer("Cy", "Cy Real", 12, 20000000, 60)});
    std::optional<HeldProgramLock> held(std::in_place, d.system, nightly);
    ASSERT_TRUE(held->taken());
    ScopedTempDir elsewhere;
    TermSession term(BinDir() + "/vigilorn", {"-C", d.system},
                     elsewhere.path());
    const std::string line =
        nightly ? "Waiting up to 60 seconds for the nightly run already "
                  "running here to end..."
                : "Waiting up to 60 seconds for another Vigilorn program open "
                  "here to end...";
    ASSERT_TRUE(term.WaitForText(line)) << term.Capture().Text();
    Screen s = term.Capture();
    EXPECT_EQ(s.RowText(0), line);
    EXPECT_EQ(s.At(0, 0).fg, 14);
    EXPECT_EQ(s.RowText(1), "");
    held.reset();
    ASSERT_TRUE(term.WaitForExit(10000));
    EXPECT_EQ(term.exit_code(), 0);
    EXPECT_NE(term.Capture().Text().find("Now Warning Player 0, Cy."),
              std::string::npos);
  }
}

}  // namespace
