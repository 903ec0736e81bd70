// The built vigilorn when a file or a setting it needs is missing, cannot be
// used or cannot be written: the two stop paths, the settings it refuses,
// the quiet night, and files that fail. Whatever fails, LORD's
// and the sysop's files keep what they held.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "tests/nightly_support.h"

namespace {

// Root passes every permission test, so a test run as root hands the files
// to the user nobody and runs the program as nobody: the file modes the test
// set then hold. The build may lie where nobody cannot reach it, so nobody
// runs a copy of the program kept beside the files.
ProgramResult RunVigilornUnprivileged(const NightlyDirs& d) {
  if (geteuid() != 0) return RunVigilorn(d.system);
  chmod(d.root.path().c_str(), 0755);
  const std::string program = d.root.File("vigilorn-program");
  std::filesystem::copy_file(BinDir() + "/vigilorn", program,
                             std::filesystem::copy_options::overwrite_existing);
  chmod(program.c_str(), 0755);
  for (const std::string& dir : {d.system, d.lord}) {
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      chown(e.path().c_str(), 65534, 65534);
    }
    chown(dir.c_str(), 65534, 65534);
  }
  std::vector<std::string> args = {"--reuid=65534", "--regid=65534",
                                   "--clear-groups", kFakeTime};
  for (const auto& arg : FakeTimeArgs(kRunTime, program)) args.push_back(arg);
  return RunProgram("/usr/bin/setpriv", args, d.system, "", FakeTimeEnv());
}

void MakeReadOnly(const std::string& path) { chmod(path.c_str(), 0444); }

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(NightlyStop, WithoutConfigNothingIsReadOrWritten) {
  NightlyDirs d;
  d.WritePlayers({MakePlayer("Gus", "Gus Real", 12, 20000000, 50)});
  ProgramResult r = RunVigilorn(d.system);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, std::string(kTitle) + "You need to run VGLSETUP first!\n");
  EXPECT_EQ(r.err, "vigilorn: CONFIG.DAT not found in " + d.system +
                       ": run vglsetup there first, and start vigilorn "
                       "from the Vigilorn directory\n");
  EXPECT_FALSE(PathExists(d.System("VIGILORN.LOG")));
  EXPECT_FALSE(PathExists(d.System("VIGILORN.DAT")));
}

TEST(NightlyStop, WithoutPlayerFileTheListIsNotTouched) {
  NightlyDirs d;
  d.WriteConfig({});
  WriteBytes(d.System("VIGILORN.LOG"), "earlier\r\n");
  ProgramResult r = RunVigilorn(d.system);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "vigilorn: " + d.Lord("PLAYER.DAT") +
                       " not found: LORD has no players yet, or LORD's "
                       "directory (line 1 of CONFIG.DAT) is wrong; nobody was "
                       "processed\n");
  EXPECT_EQ(r.out, std::string(kTitle) +
                       "    You need to have had some players in LORD before "
                       "this program will work!\n");
  EXPECT_EQ(
      ReadBytes(d.System("VIGILORN.LOG")),
      "earlier\r\n" +
          LogEntryText({"File \"PLAYER.DAT\" not found.  Vigilorn exited"}));
  EXPECT_FALSE(PathExists(d.System("VIGILORN.DAT")));
}

TEST(NightlyStop, QuietNightAddsExactlyOneEntry) {
  for (bool empty_file : {true, false}) {
    SCOPED_TRACE(empty_file ? "empty PLAYER.DAT" : "nobody above");
    NightlyDirs d;
    d.WriteConfig({});
    if (empty_file) {
      WriteBytes(d.Lord("PLAYER.DAT"), "");
    } else {
      d.WritePlayers({MakePlayer("Gus", "Gus Real", 12, 100, 50)});
    }
    std::string before = ReadBytes(d.Lord("PLAYER.DAT"));
    ProgramResult r = RunVigilorn(d.system);
    EXPECT_EQ(r.exit_code, 0);
    // Off a terminal the title is not repeated for the report.
    EXPECT_EQ(r.out, std::string(kTitle) +
                         "No Players in LORD to warn or penalize at this "
                         "time!\n"
                         "\n"
                         "Either No One Is At 15000000 Experience, Yet, Or No "
                         "One With That Much\n"
                         "Experience Has Played Since The Last Time "
                         "Warned/Penalized.\n");
    EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")), QuietLogEntry());
    EXPECT_EQ(ReadBytes(d.Lord("PLAYER.DAT")), before);
    EXPECT_FALSE(PathExists(d.System("VIGILORN.DAT")));
  }
}

TEST(NightlyFailure, PenaltySettingThatIsNoNumberStopsTheRun) {
  for (std::string line2 : {"abc", "", "x358", "99999999999"}) {
    SCOPED_TRACE(line2);
    NightlyDirs d;
    d.WriteConfig({.penalties = line2});
    d.WritePlayers({MakePlayer("Gus", "Gus Real", 12, 20000000, 50)});
    std::string before = ReadBytes(d.Lord("PLAYER.DAT"));
    ProgramResult r = RunVigilorn(d.system);
    EXPECT_EQ(r.exit_code, 1);
    const std::vector<std::string> lines = {
        "The penalty setting on line 2 of CONFIG.DAT is not a number.",
        "Run VGLSETUP to choose the penalties again."};
    EXPECT_EQ(r.err, "vigilorn: " + lines[0] + " " + lines[1] + "\n");
    EXPECT_EQ(r.out, std::string(kTitle) + lines[0] + "\n" + lines[1] + "\n");
    EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")), LogEntryText(lines));
    EXPECT_EQ(ReadBytes(d.Lord("PLAYER.DAT")), before);
    EXPECT_FALSE(PathExists(d.System("VIGILORN.DAT")));
    EXPECT_FALSE(PathExists(d.Lord("Mail0.DAT")));
  }
}

// A LORD directory on line 1 that holds a NUL names no directory: the
// night is refused there, never run in the directory its part before the
// NUL names (here LORD's own, with a player above the threshold).
TEST(NightlyFailure, LordPathHoldingANulIsRefused) {
  NightlyDirs d;
  d.WriteConfig({.lord_path = d.lord + std::string("\0\0x", 3)});
  d.WritePlayers({MakePlayer("Gus", "Gus Real", 12, 20000000, 50)});
  const std::string before = ReadBytes(d.Lord("PLAYER.DAT"));
  ProgramResult r = RunVigilorn(d.system);
  EXPECT_EQ(r.exit_code, 1);
  const std::vector<std::string> lines = {
      "The LORD directory on line 1 of CONFIG.DAT holds a character no path "
      "can hold.",
      "Run VGLSETUP to set it again.  Nothing was done."};
  EXPECT_EQ(r.err, "vigilorn: " + lines[0] + " " + lines[1] + "\n");
  EXPECT_EQ(r.out, std::string(kTitle) + lines[0] + "\n" + lines[1] + "\n");
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")), LogEntryText(lines));
  EXPECT_EQ(ReadBytes(d.Lord("PLAYER.DAT")), before);
  EXPECT_FALSE(PathExists(d.System("VIGILORN.DAT")));
  EXPECT_FALSE(PathExists(d.Lord("Mail0.DAT")));
}

// CONFIG.DAT found, then not opened (no file handles left: each limit
// from few to plenty is tried, so one of them runs out right there): the
// open's failure is told, never a penalty setting that is "not a number".
TEST(NightlyFailure, ConfigThatCannotBeOpenedIsToldAsSuch) {
  if (!PathExists("/usr/bin/prlimit")) GTEST_SKIP() << "no prlimit";
  NightlyDirs d;
  d.WriteConfig({});
  d.WritePlayers({MakePlayer("Gus", "Gus Real", 12, 20000000, 50)});
  const std::string before = ReadBytes(d.Lord("PLAYER.DAT"));
  bool told = false;
  for (int handles = 4; handles <= 16; ++handles) {
    SCOPED_TRACE(handles);
    ProgramResult r = RunProgram(
        "/usr/bin/prlimit",
        {"--nofile=" + std::to_string(handles) + ":" + std::to_string(handles),
         BinDir() + "/vigilorn"},
        d.system, "");
    EXPECT_EQ(r.err.find("not a number"), std::string::npos) << r.err;
    if (r.err == "vigilorn: Could not open " + d.System("CONFIG.DAT") +
                     ": Too many open files (DOS error 4).  Nothing was "
                     "done.\n") {
      told = true;
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_EQ(ReadBytes(d.Lord("PLAYER.DAT")), before);
      EXPECT_FALSE(PathExists(d.System("VIGILORN.DAT")));
    }
  }
  EXPECT_TRUE(told);
}

TEST(NightlyFailure, PlayerFileThatCannotBeWrittenProcessesNobody) {
  NightlyDirs d;
  d.WriteConfig({});
  d.WritePlayers({MakePlayer("Gus", "Gus Real", 12, 20000000, 50)});
  std::string before = ReadBytes(d.Lord("PLAYER.DAT"));
  MakeReadOnly(d.Lord("PLAYER.DAT"));
  ProgramResult r = RunVigilornUnprivileged(d);
  EXPECT_EQ(r.exit_code, 1);
  const std::vector<std::string> lines = {
      "Could not open " + d.Lord("PLAYER.DAT") + " for reading and writing:",
      "Permission denied (DOS error 5).  Nobody was processed."};
  EXPECT_EQ(r.err, "vigilorn: " + lines[0] + " " + lines[1] + "\n");
  EXPECT_EQ(r.out, std::string(kTitle) + lines[0] + "\n" + lines[1] + "\n");
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")), LogEntryText(lines));
  EXPECT_EQ(ReadBytes(d.Lord("PLAYER.DAT")), before);
  EXPECT_FALSE(PathExists(d.System("VIGILORN.DAT")));
}

TEST(NightlyFailure, TrailingFragmentIsNeitherProcessedNorWritten) {
  NightlyDirs d;
  d.WriteConfig({});
  PlayerRecord p = MakePlayer("Gus", "Gus Real", 12, 20000000, 50);
  // The fragment would be selected, were it read as a record.
  std::string fragment = RecordBytes(p).substr(0, 200);
  WriteBytes(d.Lord("PLAYER.DAT"), RecordBytes(p) + fragment);
  ProgramResult r = RunVigilorn(d.system);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(ReadBytes(d.Lord("PLAYER.DAT")), RecordBytes(p) + fragment);
  const std::vector<std::string> lines = {
      d.Lord("PLAYER.DAT") + " has a trailing fragment of 200 bytes;",
      "it is not a player record and was left as it is."};
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")),
            LogEntryText(lines) + WarnLogEntry(0, "Gus", 7));
  EXPECT_EQ(r.out, std::string(kTitle) + lines[0] + "\n" + lines[1] +
                       "\nNow Warning Player 0, Gus. (7 Days Before Being "
                       "Penalized!)\n");
  EXPECT_FALSE(PathExists(d.Lord("Mail1.DAT")));
}

TEST(NightlyFailure, MailFileThatCannotBeOpenedIsToldAndTheRunGoesOn) {
  NightlyDirs d;
  d.WriteConfig({});
  d.WritePlayers({MakePlayer("Gus", "Gus Real", 12, 20000000, 50),
                  MakePlayer("Ann", "Ann Real", 12, 20000000, 60)});
  mkdir(d.Lord("Mail0.DAT").c_str(), 0755);  // in the way of the mail
  ProgramResult r = RunVigilorn(d.system);
  EXPECT_EQ(r.exit_code, 0);
  const std::vector<std::string> lines = {
      "Could not open " + d.Lord("Mail0.DAT") +
          ": Is a directory (DOS error 5).",
      "The mail to player 0 was not written; the next run writes it."};
  EXPECT_TRUE(Contains(r.out, lines[0] + "\n" + lines[1] + "\n")) << r.out;
  // A problem met while the files are written is logged after the night.
  const std::string night_log = WarnLogEntry(0, "Gus", 7) +
                                WarnLogEntry(1, "Ann", 7) + LogEntryText(lines);
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")), night_log);
  EXPECT_EQ(ReadBytes(d.Lord("Mail1.DAT")), WarningMail(7, false));
  // The mail waits in VIGILORN.PND; the next night, with the way clear,
  // writes it once (nobody has played, so there is nothing else to do).
  EXPECT_FALSE(PathExists(d.System("VIGILORN.JNL")));
  EXPECT_TRUE(PathExists(d.System("VIGILORN.PND")));
  rmdir(d.Lord("Mail0.DAT").c_str());
  ProgramResult next = RunVigilorn(d.system);
  EXPECT_EQ(next.exit_code, 0) << next.err;
  EXPECT_EQ(ReadBytes(d.Lord("Mail0.DAT")), WarningMail(7, false));
  EXPECT_EQ(ReadBytes(d.Lord("Mail1.DAT")), WarningMail(7, false));
  EXPECT_FALSE(PathExists(d.System("VIGILORN.JNL")));
  EXPECT_FALSE(PathExists(d.System("VIGILORN.PND")));
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")),
            night_log +
                LogEntryText({"Messages that earlier nightly runs could not "
                              "write were written again: 1 written, 0 "
                              "skipped, 0 still wait."}) +
                QuietLogEntry());
  EXPECT_EQ(
      ReadBytes(d.System("VIGILORN.DAT")),
      RecordBytes(std::vector<WarnEntry>{MakeEntry("Gus", "Gus Real", 7, 50),
                                         MakeEntry("Ann", "Ann Real", 7, 60)}));
}

TEST(NightlyFailure, NewsFileThatCannotBeOpenedLeavesThePenaltyAndMail) {
  NightlyDirs d;
  d.WriteConfig({.penalties = "3"});
  PlayerRecord p = MakePlayer("Gus", "Gus Real", 12, 20000000, 50);
  d.WritePlayers({p});
  d.WriteEntries({MakeEntry("Gus", "Gus Real", 1, 49)});
  mkdir(d.Lord("LOGNOW.TXT").c_str(), 0755);
  ProgramResult r = RunVigilorn(d.system);
  EXPECT_EQ(r.exit_code, 0);
  const std::vector<std::string> lines = {
      "Could not open " + d.Lord("LOGNOW.TXT") +
          ": Is a directory (DOS error 5).",
      "The news of player 0's penalty was not written; the next run writes "
      "it."};
  EXPECT_TRUE(Contains(r.out, lines[0] + "\n" + lines[1] + "\n")) << r.out;
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")),
            PenaltyLogEntry(0, "Gus") + LogEntryText(lines));
  EXPECT_EQ(
      ReadBytes(d.Lord("Mail0.DAT")),
      PenaltyMail({"`$      You have had your strength decreased"}, true));
  PutInt16(p.Bytes, kStrength, 1000);
  EXPECT_EQ(ReadBytes(d.Lord("PLAYER.DAT")), RecordBytes(p));
}

TEST(NightlyFailure, LogThatCannotBeOpenedIsToldAndTheRunGoesOn) {
  NightlyDirs d;
  d.WriteConfig({});
  d.WritePlayers({MakePlayer("Gus", "Gus Real", 12, 20000000, 50)});
  mkdir(d.System("VIGILORN.LOG").c_str(), 0755);
  ProgramResult r = RunVigilorn(d.system);
  EXPECT_EQ(r.exit_code, 0);
  // Told once as the run starts, by its directory, though the run tries it
  // at each opening; the night's entry, which waits for the next run, once
  // more as the files are written.
  const std::string told = "Could not open " + d.System("VIGILORN.LOG") +
                           ": Is a directory (DOS error 5).";
  const std::string waits =
      "An entry of the run log was not written; the next run writes it.";
  EXPECT_EQ(r.err, "vigilorn: " + told + " This run is not logged.\n" +
                       "vigilorn: " + told + " " + waits + "\n");
  EXPECT_EQ(r.out, told + "\nThis run is not logged.\n" + kTitle +
                       "Now Warning Player 0, Gus. (7 Days Before Being "
                       "Penalized!)\n" +
                       told + "\n" + waits + "\n");
  EXPECT_EQ(ReadBytes(d.Lord("Mail0.DAT")), WarningMail(7, false));
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.DAT")),
            RecordBytes(MakeEntry("Gus", "Gus Real", 7, 50)));
}

// A Vigilorn directory the run may not write (another user's): the log
// cannot be made, nor the journal, so nothing is sent or changed. Each is
// told once, by its directory.
TEST(NightlyFailure, DirectoryThatMayNotBeWrittenChangesNothing) {
  NightlyDirs d;
  d.WriteConfig({});
  PlayerRecord gus = MakePlayer("Gus", "Gus Real", 12, 20000000, 50);
  d.WritePlayers({gus});
  d.WriteEntries({MakeEntry("Gus", "Gus Real", 5, 49)});
  std::string list = ReadBytes(d.System("VIGILORN.DAT"));
  chmod(d.system.c_str(), 0555);
  ProgramResult r = RunVigilornUnprivileged(d);
  chmod(d.system.c_str(), 0755);
  EXPECT_EQ(r.exit_code, 5);
  const std::string log = "Could not open " + d.System("VIGILORN.LOG") +
                          ": Permission denied (DOS error 5).";
  const std::string journal = "Could not write " + d.System("VIGILORN.JNL") +
                              ": Permission denied (DOS error 5).";
  const std::string nothing =
      "Nothing was sent or changed; the next run runs the night.";
  EXPECT_EQ(r.err, "vigilorn: " + log + " This run is not logged.\n" +
                       "vigilorn: " + journal + " " + nothing + "\n" +
                       "Runtime error 5 at SaveJournal (VIGILORN.JNL).\n"
                       "Permission denied\n");
  EXPECT_EQ(r.out, log + "\nThis run is not logged.\n" + kTitle + journal +
                       "\n" + nothing + "\n");
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.DAT")), list);
  EXPECT_EQ(ReadBytes(d.Lord("PLAYER.DAT")), RecordBytes(gus));
  EXPECT_FALSE(PathExists(d.System("VIGILORN.LOG")));
  EXPECT_FALSE(PathExists(d.Lord("Mail0.DAT")));
}

TEST(NightlyFailure, WarningListThatCannotBeWrittenEndsWithRuntimeError) {
  NightlyDirs d;
  d.WriteConfig({});
  PlayerRecord gus = MakePlayer("Gus", "Gus Real", 12, 20000000, 50);
  d.WritePlayers({gus});
  d.WriteEntries({MakeEntry("Gus", "Gus Real", 5, 49)});
  std::string list = ReadBytes(d.System("VIGILORN.DAT"));
  MakeReadOnly(d.System("VIGILORN.DAT"));
  ProgramResult r = RunVigilornUnprivileged(d);
  EXPECT_EQ(r.exit_code, 5);
  // The warning was shown as the night was decided, and never sent: the
  // log and standard error say so, before the run-time error.
  const std::vector<std::string> lines = {
      "Could not open " + d.System("VIGILORN.DAT") +
          " for writing: Permission denied (DOS error 5).",
      "The night was given up: no warning or penalty told on the screen was "
      "sent,",
      "and no file was changed. Let vigilorn write it; the next run runs the "
      "night."};
  EXPECT_EQ(r.err, "vigilorn: " + lines[0] + " " + lines[1] + " " + lines[2] +
                       "\nRuntime error 5 at SaveWarning (VIGILORN.DAT).\n"
                       "Permission denied\n");
  EXPECT_EQ(r.out, std::string(kTitle) +
                       "Now Warning Player 0, Gus. (4 Days Before Being "
                       "Penalized!)\n" +
                       lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n");
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")), LogEntryText(lines));
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.DAT")), list);
  EXPECT_EQ(ReadBytes(d.Lord("PLAYER.DAT")), RecordBytes(gus));
  EXPECT_FALSE(PathExists(d.Lord("Mail0.DAT")));
  EXPECT_FALSE(PathExists(d.System("VIGILORN.JNL")));
}

TEST(NightlyFailure, UnreadableWarningListIsNeverCreatedAnew) {
  NightlyDirs d;
  d.WriteConfig({});
  d.WritePlayers({MakePlayer("Gus", "Gus Real", 12, 20000000, 50)});
  d.WriteEntries({MakeEntry("Gus", "Gus Real", 5, 49)});
  std::string list = ReadBytes(d.System("VIGILORN.DAT"));
  chmod(d.System("VIGILORN.DAT").c_str(), 0200);  // write only
  ProgramResult r = RunVigilornUnprivileged(d);
  EXPECT_EQ(r.exit_code, 5);
  EXPECT_EQ(
      r.err,
      "Runtime error 5 at FindWarnEntry (VIGILORN.DAT).\nPermission denied\n");
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.DAT")), list);
}

// A file that is there but cannot be read is told as such, never taken for
// a missing one.
TEST(NightlyFailure, UnreadableConfigIsNotAMissingSetup) {
  NightlyDirs d;
  d.WriteConfig({});
  d.WritePlayers({MakePlayer("Gus", "Gus Real", 12, 20000000, 50)});
  chmod(d.System("CONFIG.DAT").c_str(), 0200);
  ProgramResult r = RunVigilornUnprivileged(d);
  EXPECT_EQ(r.exit_code, 1);
  const std::vector<std::string> lines = {
      "Could not read " + d.System("CONFIG.DAT") + ":",
      "Permission denied (DOS error 5).  Nothing was done."};
  EXPECT_EQ(r.out, std::string(kTitle) + lines[0] + "\n" + lines[1] + "\n");
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")), LogEntryText(lines));
  EXPECT_FALSE(PathExists(d.System("VIGILORN.DAT")));
}

TEST(NightlyFailure, PlayerFileThatIsADirectoryIsNotNoPlayers) {
  NightlyDirs d;
  d.WriteConfig({});
  mkdir(d.Lord("PLAYER.DAT").c_str(), 0755);
  ProgramResult r = RunVigilorn(d.system);
  const std::vector<std::string> lines = {
      "Could not open " + d.Lord("PLAYER.DAT") + " for reading and writing:",
      "Is a directory (DOS error 5).  Nobody was processed."};
  EXPECT_EQ(r.out, std::string(kTitle) + lines[0] + "\n" + lines[1] + "\n");
  EXPECT_FALSE(PathExists(d.System("VIGILORN.DAT")));
}

// An upgraded installation's DOS path for LORD leads nowhere on this host:
// the report says what to do about it.
TEST(NightlyStop, ADriveLetterInLordsPathIsExplained) {
  NightlyDirs d;
  d.WriteConfig({.lord_path = "C:\\DOORS\\LORD"});
  ProgramResult r = RunVigilorn(d.system);
  EXPECT_EQ(r.exit_code, 1);
  const std::vector<std::string> lines = {
      "LORD's directory on line 1 of CONFIG.DAT, C:\\DOORS\\LORD, begins with "
      "a drive",
      "letter, which means nothing on this system: give LORD's directory as a",
      "host path, like /srv/bbs/lord (option A of VGLSETUP's settings menu)."};
  EXPECT_EQ(r.out, std::string(kTitle) +
                       "    You need to have had some players in LORD before "
                       "this program will work!\n" +
                       lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n");
  EXPECT_EQ(r.err,
            "vigilorn: " + lines[0] + " " + lines[1] + " " + lines[2] + "\n");
}

// Run as a scheduler runs it, with nothing on standard input and output: the
// exit code and standard error alone tell a night that ran from one that
// could not.
TEST(NightlyScheduled, ExitCodeAndStandardErrorTellWhatHappened) {
  struct Case {
    const char* what;
    std::function<void(const NightlyDirs&)> make;
    int exit_code;
    std::function<std::string(const NightlyDirs&)> err;
  };
  auto players = [](const NightlyDirs& d) {
    d.WritePlayers({MakePlayer("Gus", "Gus Real", 12, 20000000, 50)});
  };
  const Case cases[] = {
      {"a night with a warning",
       [&](const NightlyDirs& d) {
         d.WriteConfig({});
         players(d);
       },
       0, [](const NightlyDirs&) { return std::string(); }},
      {"a mail file in the way: told, and the run goes on",
       [&](const NightlyDirs& d) {
         d.WriteConfig({});
         players(d);
         mkdir(d.Lord("Mail0.DAT").c_str(), 0755);
       },
       0,
       [](const NightlyDirs& d) {
         return "vigilorn: Could not open " + d.Lord("Mail0.DAT") +
                ": Is a directory (DOS error 5). The mail to player 0 was not "
                "written; the next run writes it.\n";
       }},
      {"no CONFIG.DAT", players, 1,
       [](const NightlyDirs& d) {
         return "vigilorn: CONFIG.DAT not found in " + d.system +
                ": run vglsetup there first, and start vigilorn from the "
                "Vigilorn directory\n";
       }},
      {"no PLAYER.DAT", [](const NightlyDirs& d) { d.WriteConfig({}); }, 1,
       [](const NightlyDirs& d) {
         return "vigilorn: " + d.Lord("PLAYER.DAT") +
                " not found: LORD has no players yet, or LORD's directory "
                "(line 1 of CONFIG.DAT) is wrong; nobody was processed\n";
       }},
      {"line 2 not a number",
       [&](const NightlyDirs& d) {
         d.WriteConfig({.penalties = "abc"});
         players(d);
       },
       1,
       [](const NightlyDirs&) {
         return std::string(
             "vigilorn: The penalty setting on line 2 of CONFIG.DAT is not a "
             "number. Run VGLSETUP to choose the penalties again.\n");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NightlyDirs d;
    c.make(d);
    ProgramResult r =
        RunProgram("/bin/sh",
                   {"-c", "exec \"$0\" \"$@\" </dev/null >/dev/null",
                    BinDir() + "/vigilorn"},
                   d.system, "");
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err(d));
  }
}

}  // namespace

namespace {

// The night's journal cannot be made (the Vigilorn directory is read-only):
// nothing is sent or changed, the sysop is told, and the run ends as a
// failed write. The next run, with the directory writable, runs the night.
TEST(NightlyFailure, AJournalThatCannotBeMadeSendsAndChangesNothing) {
  SKIP_UNLESS_POSIX_HOST("file modes");
  NightlyDirs d;
  d.WriteConfig({.penalties = "3"});
  PlayerRecord gus = MakePlayer("Gus", "Gus Real", 12, 20000000, 50);
  d.WritePlayers({gus});
  d.WriteEntries({MakeEntry("Gus", "Gus Real", 1, 49)});
  WriteBytes(d.System("VIGILORN.LOG"), "");
  const std::string list = ReadBytes(d.System("VIGILORN.DAT"));
  chmod(d.system.c_str(), 0555);
  ProgramResult r = RunVigilornUnprivileged(d);
  chmod(d.system.c_str(), 0755);
  EXPECT_EQ(r.exit_code, 5);
  const std::vector<std::string> lines = {
      "Could not write " + d.System("VIGILORN.JNL") +
          ": Permission denied (DOS error 5).",
      "Nothing was sent or changed; the next run runs the night."};
  EXPECT_EQ(r.err, "vigilorn: " + lines[0] + " " + lines[1] +
                       "\nRuntime error 5 at SaveJournal (VIGILORN.JNL).\n"
                       "Permission denied\n");
  EXPECT_TRUE(Contains(r.out, lines[0] + "\n" + lines[1] + "\n")) << r.out;
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")), LogEntryText(lines));
  EXPECT_EQ(ReadBytes(d.Lord("PLAYER.DAT")), RecordBytes(gus));
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.DAT")), list);
  EXPECT_FALSE(PathExists(d.Lord("Mail0.DAT")));
  EXPECT_FALSE(PathExists(d.Lord("LOGNOW.TXT")));
  EXPECT_FALSE(PathExists(d.System("VIGILORN.JNL")));
  ProgramResult next = RunVigilorn(d.system);
  EXPECT_EQ(next.exit_code, 0) << next.err;
  EXPECT_EQ(
      ReadBytes(d.Lord("Mail0.DAT")),
      PenaltyMail({"`$      You have had your strength decreased"}, true));
}

// A log at the host's file-size limit is an ordinary failed write: told on
// the screen and standard error (not in the log it cannot take), the night
// goes on, and its entries wait for a run that can write them.
TEST(NightlyFailure, ALogAtTheFileSizeLimitIsToldAndTheNightGoesOn) {
  NightlyDirs d;
  d.WriteConfig({});
  d.WritePlayers({MakePlayer("Gus", "Gus Real", 12, 20000000, 50)});
  const std::string full(100 * 1024, 'x');
  WriteBytes(d.System("VIGILORN.LOG"), full);
  std::vector<std::string> args = {"-c", "ulimit -f 100 && exec \"$@\"", "sh",
                                   kFakeTime};
  for (const auto& arg : FakeTimeArgs(kRunTime)) args.push_back(arg);
  ProgramResult r = RunProgram("/bin/sh", args, d.system, "", FakeTimeEnv());
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "vigilorn: Could not write " + d.System("VIGILORN.LOG") +
                       ": File too large (DOS error 101). An entry of the run "
                       "log was not written; the next run writes it.\n");
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")), full);
  EXPECT_EQ(ReadBytes(d.Lord("Mail0.DAT")), WarningMail(7, false));
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.DAT")),
            RecordBytes(MakeEntry("Gus", "Gus Real", 7, 50)));
  // Room again (the sysop emptied the log): the entry that waited is
  // written once, by the next run, where the log then ends.
  WriteBytes(d.System("VIGILORN.LOG"), "");
  ProgramResult next = RunVigilorn(d.system);
  EXPECT_EQ(next.exit_code, 0) << next.err;
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")).find(WarnLogEntry(0, "Gus", 7)),
            0u);
  ProgramResult third = RunVigilorn(d.system);
  EXPECT_EQ(third.exit_code, 0) << third.err;
  const std::string log = ReadBytes(d.System("VIGILORN.LOG"));
  EXPECT_EQ(log.find(WarnLogEntry(0, "Gus", 7), 1), std::string::npos) << log;
  EXPECT_FALSE(PathExists(d.System("VIGILORN.PND")));
}

}  // namespace
