// vglsetup as built, with its keys on a pipe: the files a whole run leaves,
// end of input, the run-time error report, and the command line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

// Runs the built vglsetup as a child process with its keys prepared beforehand, then checks its
// exit code, its output and the bytes left in CONFIG.DAT and MAINT.BAT. The fixture supplies two
// empty directories, vgl to run in and lord for LORD, so a test that writes neither file gets a
// first run without maintenance questions. Run passes the keys through RunProgram, and a key
// string that stops short counts as end of input. TerminalOutput puts standard output on a pty
// instead, to see the colour sequences a terminal is sent.
std::string SetupProgram() { return BinDir() + "/vglsetup"; }

class SetupPipe : public ::testing::Test {
 protected:
  void SetUp() override {
    mkdir(Vgl().c_str(), 0777);
    mkdir(dir_.File("vgl/C:").c_str(), 0777);
    mkdir(dir_.File("vgl/C:/LORD").c_str(), 0777);
    WriteBytes(dir_.File("vgl/C:/LORD/PLAYER.DAT"), "");
  }
  std::string Vgl() const { return dir_.File("vgl"); }
  // LORD's directory as the sysop types it: DOS style, any case. A DOS path
  // (here the folder "C:/LORD" where vglsetup runs), as LORD in a DOS
  // emulator has it: MAINT.BAT can change back to it.
  std::string LordTyped() const { return "c:\\Lord"; }
  // As CONFIG.DAT keeps it: in capitals.
  std::string LordStored() const { return "C:\\LORD"; }
  std::string Config() const { return dir_.File("vgl/CONFIG.DAT"); }
  std::string Maint() const { return dir_.File("vgl/C:/LORD/MAINT.BAT"); }
  // The first run up to the menu: combinable penalties 3, 5 and 8, and the
  // maintenance option on.
  std::string FirstRunKeys() const {
    return LordTyped() +
           "\\\r"
           "Sysop Sam\r"
           "The Den\r"
           "y"
           "15,000,000\r"
           "nnn"
           "ynyny"
           "n"
           "y"
           "c:\\doors\\vgl\\\r";
  }
  ProgramResult Run(const std::string& keys) {
    return RunProgram(SetupProgram(), {}, Vgl(), keys);
  }
  ScopedTempDir dir_;
};

TEST_F(SetupPipe, FirstRunSaveWritesConfigAndTheBlock) {
  WriteBytes(Maint(), "@ECHO OFF\r\nREM nightly\r\n");
  ProgramResult run = Run(FirstRunKeys() + "S");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(ReadBytes(Config()),
            DosLines({LordStored(), "358", "The Den", "Sysop Sam", "Y", "0",
                      "15,000,000", "N", "Y", "C:\\DOORS\\VGL"}));
  EXPECT_EQ(ReadBytes(Maint()),
            DosLines({"@ECHO OFF", "REM nightly", "C:", "CD C:\\DOORS\\VGL",
                      "VIGILORN.EXE", "C:", "CD " + LordStored()}));
  EXPECT_NE(run.out.find("These are your current settings: "),
            std::string::npos);

  // The next run loads it; switching the option off and saving takes the
  // block out again.
  ProgramResult again = Run("PnS");
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(ReadBytes(Config()),
            DosLines({LordStored(), "358", "The Den", "Sysop Sam", "Y", "0",
                      "15,000,000", "N"}));
  EXPECT_EQ(ReadBytes(Maint()), "@ECHO OFF\r\nREM nightly\r\n");
}

TEST_F(SetupPipe, EndOfInputWritesNothing) {
  WriteBytes(Maint(), "@ECHO OFF\r\n");
  const std::string first = FirstRunKeys();
  for (const std::string& keys :
       {std::string(), first.substr(0, 20), first, first + "Q", first + "Py"}) {
    SCOPED_TRACE(keys);
    ProgramResult run = Run(keys);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(
        run.err.find("vglsetup: Input ended: no more keys can be read.\n"),
        std::string::npos);
    EXPECT_FALSE(PathExists(Config()));
    EXPECT_EQ(ReadBytes(Maint()), "@ECHO OFF\r\n");
  }
  // With settings already saved, changes are lost and the file stays.
  const std::string saved =
      DosLines({LordStored(), "1", "B", "S", "Y", "0", "1", "N"});
  WriteBytes(Config(), saved);
  ProgramResult run = Run("Bxyz\rO");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(ReadBytes(Config()), saved);
}

TEST_F(SetupPipe, QuitLeavesBothFilesAsTheyWere) {
  const std::string saved = DosLines(
      {LordStored(), "1", "B", "S", "Y", "0", "1", "N", "Y", "C:\\VGL"});
  WriteBytes(Config(), saved);
  WriteBytes(Maint(), "@ECHO OFF\r\n");
  // C:\LORDX has no PLAYER.DAT: its note waits for an Enter.
  ProgramResult run = Run("PnAx\r\rQy");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(ReadBytes(Config()), saved);
  EXPECT_EQ(ReadBytes(Maint()), "@ECHO OFF\r\n");
}

// What program writes to a terminal (standard output on a pty) with keys on
// a pipe.
std::string TerminalOutput(const std::string& program, const std::string& cwd,
                           const std::string& keys) {
  int master = -1, slave = -1;
  EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  int in[2];
  EXPECT_EQ(pipe(in), 0);
  pid_t pid = fork();
  if (pid == 0) {
    // The child leaves through _exit, so it runs none of the exit handlers and flushes none of the
    // buffers it shares with the test process.
    if (chdir(cwd.c_str()) != 0) _exit(126);
    dup2(in[0], STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    close(master);
    ExecCommand({program});
    _exit(127);
  }
  // The parent's copy of the slave has to go: while it is open, the master would not report the
  // end of the program's output, and the loop below would sit out its timeout.
  close(slave);
  close(in[0]);
  EXPECT_EQ(write(in[1], keys.data(), keys.size()),
            static_cast<ssize_t>(keys.size()));
  close(in[1]);
  std::string out;
  char buf[4096];
  struct pollfd p = {master, POLLIN, 0};
  // Five seconds without output also end the loop; the status check below then tells whether the
  // program finished properly.
  while (poll(&p, 1, 5000) > 0) {
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;  // the program has ended: the pty is gone
    out.append(buf, static_cast<size_t>(n));
  }
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return out;
}

TEST_F(SetupPipe, MenuColoursCostFewBytesOnATerminal) {
  WriteBytes(Config(), DosLines({LordStored(), "1", "B", "S", "Y", "0", "1",
                                 "N", "Y", "C:\\VGL"}));
  WriteBytes(Maint(), "@ECHO OFF\r\n");
  std::string out = TerminalOutput(SetupProgram(), Vgl(), "Qy");
  ASSERT_NE(out.find("Vigilorn"), std::string::npos);
  // Each change of colour sends only what changed.
  const std::regex sgr("\x1b\\[[0-9;]*m");
  size_t changes = 0, bytes = 0;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), sgr);
       it != std::sregex_iterator(); ++it) {
    ++changes;
    bytes += static_cast<size_t>(it->length());
  }
  // Requires a fair number of changes, so that the average below is not taken over almost nothing.
  ASSERT_GT(changes, 50u);
  // The limit is an average of 8 bytes. A sequence such as ESC[1;33m takes 7, while one that
  // restates everything, such as ESC[0;1;33;40m, takes 12.
  EXPECT_LE(bytes, 8 * changes) << bytes << " bytes for " << changes;
}

TEST_F(SetupPipe, ADirectoryThatCannotTakeTheSettingsIsToldFirst) {
  // A Vigilorn directory where no file can be made: the first run's save
  // could not write CONFIG.DAT, so no question is asked.
  chmod(Vgl().c_str(), 0555);
  ProgramResult run = RunProgramAsNobody(SetupProgram(), dir_.path(), Vgl(),
                                         FirstRunKeys() + "S");
  chmod(Vgl().c_str(), 0755);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out.find("What Is The Path"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "vglsetup: CONFIG.DAT cannot be saved in " + Vgl() +
                         ": Permission denied (DOS error 5); start vglsetup "
                         "as the user who owns the Vigilorn directory or let "
                         "that user write the directory and CONFIG.DAT; "
                         "nothing was changed\n");
  EXPECT_FALSE(PathExists(Config()));
  EXPECT_FALSE(PathExists(Maint()));
}

TEST_F(SetupPipe, AFailingBlockRemovalKeepsMaintBat) {
  const std::string maint = DosLines(
      {"@ECHO OFF", "C:", "CD C:\\VGL", "VIGILORN.EXE", "C:", "CD C:\\LORD"});
  WriteBytes(Maint(), maint);
  mkdir(dir_.File("vgl/C:/LORD/T$E$M$P$").c_str(), 0777);
  WriteBytes(Config(), DosLines({LordStored(), "1", "B", "S", "Y", "0", "1",
                                 "N", "Y", "C:\\VGL"}));
  ProgramResult run = Run("PnS");
  EXPECT_EQ(run.exit_code, 5);
  EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
            "Runtime error 5 at UpdateMaintBatch (T$E$M$P$).");
  // CONFIG.DAT was complete before MAINT.BAT was touched.
  EXPECT_EQ(ReadBytes(Config()),
            DosLines({LordStored(), "1", "B", "S", "Y", "0", "1", "N"}));
  EXPECT_EQ(ReadBytes(Maint()), maint);
}

TEST_F(SetupPipe, CommandLine) {
  ProgramResult help = RunProgram(SetupProgram(), {"--help"}, Vgl(), "");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("CONFIG.DAT"), std::string::npos);
  ProgramResult version = RunProgram(SetupProgram(), {"--version"}, Vgl(), "");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "vglsetup (Vigilorn) 3.0\n");
  ProgramResult bad = RunProgram(SetupProgram(), {"x"}, Vgl(), "");
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_FALSE(PathExists(Config()));
}

// --show writes the menu's rows as text and changes nothing (the lock held
// by another program is setup_faults_test's).
TEST_F(SetupPipe, ShowWritesTheSettingsWithTheMenusLabels) {
  ProgramResult none =
      RunProgram(SetupProgram(), {"--show", "-C", Vgl()}, dir_.path(), "");
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err,
            "vglsetup: CONFIG.DAT not found in " + Vgl() +
                ": start vglsetup --show in the Vigilorn directory "
                "(or name it with -C), or run vglsetup there first\n");
  WriteBytes(Maint(), "@ECHO OFF\r\n");
  const std::string config =
      DosLines({LordStored(), "358", "The Den", "Sysop \x8e", "Y", "0",
                "15,000,000", "N", "Y", "C:\\DOORS\\VGL"});
  WriteBytes(Config(), config);
  const std::string rows = "Path to LORD: " + LordStored() +
                           "\n"
                           "Your Name: Sysop \u00c4\n"
                           "BBS Name: The Den\n"
                           "7-Day Grace Period: Y\n"
                           "Exp. Before VGL Takes Effect: 15,000,000\n"
                           "Reset User: N\n"
                           "Force User To Kill Dragon: N\n"
                           "Randomly Set User's Stats: N\n"
                           "Decrease User's Strength: Y\n"
                           "Decrease User's Defense: N\n"
                           "Decrease Weapon STRENGTH: Y\n"
                           "Decrease User's Weapon: N\n"
                           "Decrease Armour STRENGTH: N\n"
                           "Decrease User's Armour: Y\n"
                           "Penalize Below Level 7: N\n";
  ProgramResult shown = RunProgram(
      SetupProgram(), {"--directory=" + Vgl(), "--show"}, dir_.path(), "");
  EXPECT_EQ(shown.exit_code, 0) << shown.err;
  EXPECT_EQ(shown.out, rows +
                           "Run VGL In LORD'S Maintenance: Y\n"
                           "Path To Vigilorn: C:\\DOORS\\VGL\n");
  EXPECT_EQ(shown.err, "");
  // Without MAINT.BAT the option shows as the menu shows it.
  RemoveFile(Maint());
  shown = RunProgram(SetupProgram(), {"--show"}, Vgl(), "");
  EXPECT_EQ(shown.out, rows +
                           "Run VGL In LORD'S Maintenance: Only In LORD 3.55+\n"
                           "Path To Vigilorn: Not Needed\n");
  EXPECT_EQ(ReadBytes(Config()), config);
  EXPECT_EQ(Listing(Vgl()), (std::vector<std::string>{"C:", "CONFIG.DAT"}));
  // For LORD's host path, which MAINT.BAT could not change back to, the
  // option shows as off, as the menu shows it.
  const std::string host_lord = dir_.File("lord");
  MakeDir(host_lord);
  WriteBytes(host_lord + "/MAINT.BAT", "@ECHO OFF\r\n");
  WriteBytes(Config(),
             DosLines({host_lord, "358", "The Den", "Sysop \x8e", "Y", "0",
                       "15,000,000", "N", "Y", "C:\\DOORS\\VGL"}));
  shown = RunProgram(SetupProgram(), {"--show"}, Vgl(), "");
  EXPECT_EQ(shown.out, "Path to LORD: " + host_lord + "\n" +
                           rows.substr(rows.find('\n') + 1) +
                           "Run VGL In LORD'S Maintenance: N\n"
                           "Path To Vigilorn: Not Needed\n");
}

}  // namespace
