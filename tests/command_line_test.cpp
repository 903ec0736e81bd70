// The command line of the five programs as built: the help each prints for
// this host, the GNU usage error, and -C.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/vgledit_help.h"
#include "nightly/vigilorn_help.h"
#include "setup/vglsetup_help.h"
#include "tests/fault_support.h"
#include "tests/record_bytes.h"
#include "tests/test_support.h"
#include "upgrade/vglconv_help.h"
#include "upgrade/vglinst_help.h"

namespace {

struct Program {
  const char* name;
  std::string (*help)(bool windows);
};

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
    for (const char* option : {"--help", "-h", "--he"}) {
      ProgramResult r = RunProgram(Path(p), {option}, dir.path(), "");
      EXPECT_EQ(r.exit_code, 0);
      EXPECT_EQ(r.out, p.help(false)) << option;
      EXPECT_EQ(r.err, "");
    }
    ProgramResult v = RunProgram(Path(p), {"-V"}, dir.path(), "");
    EXPECT_EQ(v.exit_code, 0);
    EXPECT_EQ(v.out, std::string(p.name) + " (Vigilorn) 3.0\n");
    // Every line fits the 80 columns of the screen the programs draw on.
    for (bool windows : {false, true}) {
      std::string text = p.help(windows);
      for (size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        EXPECT_LE(end - at, 79u) << text.substr(at, end - at);
      }
      EXPECT_TRUE(Has(text, "-C, --directory=DIR"));
      EXPECT_TRUE(Has(text, "the DOS programs took none"));
      EXPECT_EQ(Has(text, "/?"), windows);
      EXPECT_EQ(Has(text, "STATUS_CONTROL_C_EXIT"), windows);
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
  EXPECT_TRUE(Has(VigilornHelp(true),
                  "  schtasks /create /tn Vigilorn /sc daily /st 00:30 ^\n"
                  "    /tr \"C:\\DOORS\\VGL\\VIGILORN.EXE -C "
                  "C:\\DOORS\\VGL\"\n"));
}

TEST(CommandLine, AWrongOptionIsToldAsGnuToolsTellIt) {
  ScopedTempDir dir;
  const struct {
    std::vector<std::string> args;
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
    for (const auto& w : wrong) {
      SCOPED_TRACE(std::string(p.name) + ": " + w.why);
      ProgramResult r = RunProgram(Path(p), w.args, dir.path(), "");
      EXPECT_EQ(r.exit_code, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, std::string(p.name) + ": " + w.why + "\nTry '" + p.name +
                           " --help' for more information.\n");
    }
    EXPECT_TRUE(Listing(dir.path()).empty());
  }
}

TEST(CommandLine, MinusCStartsTheProgramInItsDirectory) {
  ScopedTempDir dir;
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
    WriteBytes(dir.File("CONFIG.DAT"),
               DosLines({"C:\\LORD", "358", "Sysop Sam", "The BBS", "Y"}));
    ProgramResult r =
        RunProgram(BinDir() + "/vglconv", args, elsewhere.path(), "");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(ReadBytes(dir.File("CONFIG.DAT")),
              DosLines({"C:\\LORD", "358", "The BBS", "Sysop Sam", "Y", "",
                        "15,000,000"}));
    EXPECT_TRUE(Listing(elsewhere.path()).empty());
  }
}

// An answer on standard output (the help, the version, the settings, the
// list, the dry run's text) that standard output did not take is an error,
// as coreutils tell it: "PROG: write error: REASON", exit code 1. A full
// disk stands for every failed write (/dev/full).
TEST(CommandLine, AnAnswerStandardOutputCannotTakeIsAWriteError) {
  if (!PathExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ScopedTempDir dir;
  MakeDir(dir.File("lord"));
  WriteBytes(dir.File("lord/PLAYER.DAT"),
             PlayerBytes({.name = "Bob",
                          .real_name = "Robert Smith",
                          .level = 12,
                          .experience = 20000000}));
  WriteBytes(dir.File("lord/MAINT.BAT"), "");
  WriteBytes(dir.File("CONFIG.DAT"),
             DosLines({dir.File("lord"), "3", "The BBS", "Sysop Sam", "Y", "0",
                       "15,000,000", "N", "N", ""}));
  const Files before = ReadFiles(dir.path());
  std::vector<std::vector<std::string>> answers;
  for (const Program& p : kPrograms) {
    answers.push_back({p.name, "--help"});
    answers.push_back({p.name, "--version"});
  }
  answers.push_back({"vglsetup", "--show"});
  answers.push_back({"vgledit", "--list"});
  answers.push_back({"vigilorn", "--dry-run"});
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer[0] + " " + answer[1]);
    const std::string program = BinDir() + "/" + answer[0];
    ProgramResult full = RunProgram(
        "/bin/sh", {"-c", "exec \"$@\" >/dev/full", "sh", program, answer[1]},
        dir.path(), "");
    EXPECT_EQ(full.exit_code, 1);
    EXPECT_EQ(full.err, answer[0] + ": write error: No space left on device\n");
    ProgramResult taken = RunProgram(program, {answer[1]}, dir.path(), "");
    EXPECT_EQ(taken.exit_code, 0) << taken.err;
    EXPECT_NE(taken.out, "");
    EXPECT_EQ(taken.err, "");
  }
  EXPECT_EQ(ReadFiles(dir.path()), before);
}

// An exception that is no stop (here thrown by the fault point, as an
// allocation that finds no memory would throw) ends the program as a
// run-time error at the work in hand: the program's name before any file
// work was checked, else the routine checked last. What was written before
// stays; nothing after.
TEST(CommandLine, AnUnexpectedExceptionIsARunTimeErrorAtTheWorkInHand) {
  const std::string old_config =
      DosLines({"C:\\LORD", "358", "Sysop Sam", "The BBS", "Y"});
  const struct {
    std::string fault;
    std::string ops;
    bool stale_temp;  // a stopped run's temporary, removed first
    int exit_code;
    std::string err;
  } cases[] = {
      {"1:nomem", "", true, 203, "Runtime error 203 at vglconv.\n"},
      {"1:throw", "", true, 217, "Runtime error 217 at vglconv.\n"},
      {"1:nomem", "open", false, 203,
       "Runtime error 203 at ConvertSettings.\n"},
      {"1:nomem", "", false, 203, "Runtime error 203 at ReadOldSettings.\n"},
      {"1:throw", "", false, 217, "Runtime error 217 at ReadOldSettings.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault + " of " + (c.ops.empty() ? "changes" : c.ops) +
                 (c.stale_temp ? ", a stale temporary" : ""));
    ScopedTempDir dir;
    WriteBytes(dir.File("CONFIG.DAT"), old_config);
    if (c.stale_temp) WriteBytes(dir.File(".CONFIG.DAT.tmp"), "");
    Env env = {{"VGL_FAULT", c.fault}};
    if (!c.ops.empty()) env["VGL_FAULT_OPS"] = c.ops;
    ProgramResult r =
        RunProgram(FaultProgram("vglconv"), {}, dir.path(), "", env);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(ReadBytes(dir.File("CONFIG.DAT")), old_config);
  }
}

}  // namespace

// The exit status tells the causes the manual page tells, each sentence
// whole.
TEST(CommandLine, TheExitStatusTellsEveryCause) {
  for (bool windows : {false, true}) {
    SCOPED_TRACE(windows ? "Windows" : "POSIX");
    const std::string nightly = VigilornHelp(windows);
    for (const char* cause :
         {"line 7 (the threshold) beyond 2,147,483,647",
          "VIGILORN.DAT\nholding more than 1,048,576 entries",
          "a failed read of\nVIGILORN.DAT or a failed write of PLAYER.DAT"}) {
      EXPECT_TRUE(Has(nightly, cause)) << cause;
    }
    EXPECT_TRUE(Has(VglconvHelp(windows),
                    "failed file operation (N the DOS error number). "));
  }
}
