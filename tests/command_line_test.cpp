// The command line of the five programs as built: the help each prints for
// this host, the GNU usage error, and -C.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/vgledit_help.h"
#include "nightly/vigilorn_help.h"
#include "setup/vglsetup_help.h"
#include "tests/test_support.h"
#include "upgrade/vglconv_help.h"
#include "upgrade/vglinst_help.h"

namespace {

// Runs the built programs as processes and compares exit code, output and error text with exact
// strings. The table pairs a program's file name with the function that builds its help; that
// function is linked into the test too, so printed help is compared with its result, and the
// Windows wording can be checked without a Windows build. The tests work in temporary directories,
// which also show whether a run wrote files where it should not.
struct Program {
  const char* name;
  std::string (*help)(bool windows);
};

// The name serves as the file name under BinDir(), in the usage line and before each error
// message, so an entry needs one name that fits all three.
const Program kPrograms[] = {
    {"vigilorn", VigilornHelp}, {"vglsetup", VglsetupHelp},
    {"vgledit", VgleditHelp},   {"vglinst", VglinstHelp},
    {"vglconv", VglconvHelp},
};

std::string Path(const Program& p) { return BinDir() + "/" + p.name; }

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(CommandLine, EachProgramPrintsTheHelpOfItsHost) {
  ScopedTempDir dir;
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    // "--he" stands for the GNU habit of taking a long option cut short, as long as only one
    // option begins that way.
    for (const char* option : {"--help", "-h", "--he"}) {
      ProgramResult r = RunProgram(Path(p), {option}, dir.path(), "");
      EXPECT_EQ(r.exit_code, 0);
      // The programs run here must be POSIX builds, hence false; the Windows text is only checked
      // as a string further down.
      EXPECT_EQ(r.out, p.help(false)) << option;
      EXPECT_EQ(r.err, "");
    }
    ProgramResult v = RunProgram(Path(p), {"-V"}, dir.path(), "");
    EXPECT_EQ(v.out, "Vigilorn 3.0\n");
    // Every line fits the 80 columns of the screen the programs draw on.
    for (bool windows : {false, true}) {
      std::string text = p.help(windows);
      // at is the first byte of a line and end its line break, so end - at is the width without
      // the break, 0 for a blank line.
      for (size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        EXPECT_LE(end - at, 79u) << text.substr(at, end - at);
      }
      EXPECT_TRUE(Has(text, "-C, --directory=DIR"));
      EXPECT_TRUE(Has(text, "the DOS programs took none"));
      // Comparing with windows checks both ways at once: the words must be in one host's text and
      // must be absent from the other's.
      EXPECT_EQ(Has(text, "/?"), windows);
      EXPECT_EQ(Has(text, "STATUS_CONTROL_C_EXIT"), windows);
      // This looks for the bare digits, so a 130 anywhere in a Windows help text, even inside a
      // longer number, fails here.
      EXPECT_EQ(Has(text, "130"), !windows);
    }
    EXPECT_TRUE(
        Has(p.help(false), "Usage: " + std::string(p.name) + " [-C DIR]"));
  }
  // The programs that tell how the night is started speak of the host's
  // own schedulers, the nightly run with a line that uses -C.
  for (const std::string& text : {VigilornHelp(false), VglsetupHelp(false)}) {
    EXPECT_TRUE(Has(text, "cron") && Has(text, "systemd"));
    EXPECT_FALSE(Has(text, "Task Scheduler"));
  }
  for (const std::string& text : {VigilornHelp(true), VglsetupHelp(true)}) {
    EXPECT_TRUE(Has(text, "MAINT.BAT") && Has(text, "Task Scheduler"));
    EXPECT_FALSE(Has(text, "cron") || Has(text, "systemd"));
  }
  EXPECT_TRUE(Has(VigilornHelp(false),
                  "30 0 * * * /usr/bin/vigilorn -C /srv/bbs/vigilorn "
                  ">/dev/null\n"));
  // The caret carries the command on to the next line in cmd, and the quotes keep -C and its
  // directory inside the /tr value. 00:30 is the same time as "30 0" in the cron line above.
  EXPECT_TRUE(Has(VigilornHelp(true),
                  "  schtasks /create /tn Vigilorn /sc daily /st 00:30 ^\n"
                  "    /tr \"C:\\DOORS\\VGL\\VIGILORN.EXE -C "
                  "C:\\DOORS\\VGL\"\n"));
}

TEST(CommandLine, AWrongOptionIsToldAsGnuToolsTellIt) {
  ScopedTempDir dir;
  const struct {
    std::vector<std::string> args;
    // The part of the message between the program's name and the "Try" line; with vgledit, -q
    // gives "vgledit: invalid option -- 'q'" and then "Try 'vgledit --help' for more information."
    std::string why;
  } wrong[] = {
      {{"--bogus"}, "unrecognized option '--bogus'"},
      {{"-q"}, "invalid option -- 'q'"},
      {{"-C"}, "option requires an argument -- 'C'"},
      {{"--directory"}, "option '--directory' requires an argument"},
      {{"-C", "a", "-C", "b"},
       "option '-C' (--directory) may be given only once"},
      {{"--version=1"}, "option '--version' doesn't allow an argument"},
      {{"now"}, "extra operand 'now'"},
      {{"/?"}, "extra operand '/?'"},  // Windows' own
  };
  for (const Program& p : kPrograms) {
    // Neither a nor b exists in the empty directory, so the answer expected for the doubled -C
    // shows that the options are checked before any directory is entered.
    for (const auto& w : wrong) {
      SCOPED_TRACE(std::string(p.name) + ": " + w.why);
      ProgramResult r = RunProgram(Path(p), w.args, dir.path(), "");
      EXPECT_EQ(r.exit_code, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, std::string(p.name) + ": " + w.why + "\nTry '" + p.name +
                           " --help' for more information.\n");
    }
    // The runs share one directory that starts empty, so a file left by any of them would still be
    // here.
    EXPECT_TRUE(Listing(dir.path()).empty());
  }
}

TEST(CommandLine, MinusCStartsTheProgramInItsDirectory) {
  ScopedTempDir dir;
  // The programs start here, so a file written without regard to -C would turn up in this
  // directory instead of the named one.
  ScopedTempDir elsewhere;
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    ProgramResult missing =
        RunProgram(Path(p), {"-C", dir.File("nowhere")}, elsewhere.path(), "");
    EXPECT_EQ(missing.exit_code, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err,
              std::string(p.name) + ": cannot change to directory '" +
                  dir.File("nowhere") + "': No such file or directory\n");
  }
  // vglconv converts the CONFIG.DAT of the directory -C names, however
  // it is given, and nothing where it was started.
  for (std::vector<std::string> args :
       {std::vector<std::string>{"-C", dir.path()},
        {"-C" + dir.path()},
        {"--directory", dir.path()},
        {"--directory=" + dir.path()}}) {
    SCOPED_TRACE(args[0]);
    // Written anew in each round, because the run before has already converted the file.
    WriteBytes(dir.File("CONFIG.DAT"),
               DosLines({"C:\\LORD", "358", "Sysop Sam", "The BBS", "Y"}));
    ProgramResult r =
        RunProgram(BinDir() + "/vglconv", args, elsewhere.path(), "");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // The third and fourth lines change places, and an empty line and "15,000,000" are added: five
    // lines become seven.
    EXPECT_EQ(ReadBytes(dir.File("CONFIG.DAT")),
              DosLines({"C:\\LORD", "358", "The BBS", "Sysop Sam", "Y", "",
                        "15,000,000"}));
    EXPECT_TRUE(Listing(elsewhere.path()).empty());
  }
}

}  // namespace

// The exit status tells the causes the manual page tells, each sentence
// whole.
TEST(CommandLine, TheExitStatusTellsEveryCause) {
  for (bool windows : {false, true}) {
    SCOPED_TRACE(windows ? "Windows" : "POSIX");
    const std::string nightly = VigilornHelp(windows);
    // The line breaks inside the causes are part of the match, so wrapping the help text
    // differently fails here even when its words stay the same.
    for (const char* cause :
         {"line 7 (the threshold) beyond 2,147,483,647",
          "VIGILORN.DAT\nholding more than 1,048,576 entries",
          "a failed read of\nVIGILORN.DAT or a failed write of PLAYER.DAT"}) {
      EXPECT_TRUE(Has(nightly, cause)) << cause;
    }
    // The closing bracket, full stop and space pin the end of the sentence: a further cause added
    // inside the brackets would fail here.
    EXPECT_TRUE(Has(VglconvHelp(windows),
                    "failed file operation (N the DOS error number). "));
  }
}
