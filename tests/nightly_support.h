// Helpers for the nightly program's tests: sample player records and warning
// entries, CONFIG.DAT, running the built vigilorn at a fixed time, and the
// expected bytes of its mail, news and log, built from their rules.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "lib/player_record.h"
#include "lib/warn_entry.h"
#include "nightly/nightly_run.h"
#include "platform/clock.h"
#include "tests/fault_support.h"
#include "tests/record_bytes.h"
#include "tests/test_support.h"

// A record whose every byte first gets a pattern (so bytes the program must
// carry through are not zeros), then the fields given; built by hand
// (tests/record_bytes.h), not by the record code the program uses.
PlayerRecord MakePlayer(const std::string& name, const std::string& real_name,
                        int level, int32_t experience, int16_t stamp,
                        uint8_t sex = 0);

// An entry over zeros, as the program makes a new one.
WarnEntry MakeEntry(const std::string& name, const std::string& real_name,
                    int16_t days_left, int16_t stamp, uint8_t tried = 0,
                    uint8_t grace = 0);

template <typename Record>
std::string RecordBytes(const std::vector<Record>& records) {
  std::string bytes;
  for (const auto& r : records) bytes.append(r.Bytes.begin(), r.Bytes.end());
  return bytes;
}

template <typename Record>
std::string RecordBytes(const Record& record) {
  return std::string(record.Bytes.begin(), record.Bytes.end());
}

struct ConfigLines {
  std::string lord_path = "";  // "" stands for the test's LORD directory
  std::string penalties = "3";
  std::string grace = "Y";
  std::string threshold = "15,000,000";
  std::string low_levels = "N";
};

inline std::string ConfigText(const ConfigLines& c) {
  return DosLines({c.lord_path, c.penalties, "The Realm BBS", "Sysop Sam",
                   c.grace, "0", c.threshold, c.low_levels});
}

// A system directory (the current directory of the run) and a LORD
// directory beside it, with MAINT.BAT unless told otherwise.
struct NightlyDirs {
  ScopedTempDir root;
  std::string system = root.File("vigilorn");
  std::string lord = root.File("lord");
  NightlyDirs();
  void WriteConfig(const ConfigLines& c) const;
  void WritePlayers(const std::vector<PlayerRecord>& players) const;
  void WriteEntries(const std::vector<WarnEntry>& entries) const;
  std::string Lord(const std::string& name) const { return lord + "/" + name; }
  std::string System(const std::string& name) const {
    return system + "/" + name;
  }
};

// The title block every run starts with, as plain text.
constexpr const char* kTitle =
    "          _  _ _ ____ _ _    ____ ____ _  _\n"
    "          |  | | | __ | |    |  | |__/ |\\ |\n"
    "           \\/  | |__] | |___ |__| |  \\ | \\|\n"
    "\n"
    "                  Vigilorn Version 3.0\n"
    "\n"
    "\n";

// The time every run is frozen at, and how the log and news show it.
constexpr const char* kRunTime = "2026-03-07 13:45:00";
constexpr const char* kRunDate = "03/07/2026";
constexpr const char* kRunClock = "1:45p";

// The command that runs program (the built vigilorn when none is given) with
// the clock standing still at when: kFakeTime with FakeTimeArgs, and the
// environment of FakeTimeEnv.
constexpr const char* kFakeTime = "/usr/bin/env";
std::vector<std::string> FakeTimeArgs(const std::string& when,
                                      const std::string& program = "");
std::map<std::string, std::string> FakeTimeEnv();

// Runs the built vigilorn in dir with the clock frozen at when.
ProgramResult RunVigilorn(const std::string& dir,
                          const std::string& when = kRunTime);

// The night run in this process as the fault build runs as a process
// (RunInProcess), on the files under d's root, in d.system, with env set
// (VGL_FAULT, VGL_LORD and the rest), in the boot "boot-1" unless env names
// another, with the clock standing still at kRunTime: every night of a
// sweep at the same moment, so the log's dates and the re-roll's seeds
// agree between the nights compared. Defined here, inline, for the tests
// that link the nightly run and the fault support.
inline ProgramResult RunNightInProcess(const NightlyDirs& d, Env env = {}) {
  if (env.count("VGL_BOOT_ID") == 0) env["VGL_BOOT_ID"] = "boot-1";
  const ClockTime time = {13, 45, 0, 0};
  const CalendarDate date = {2026, 3, 7};
  SetFixedClock(&time, &date);
  ProgramResult r = RunInProcess(
      "vigilorn", [] { return RunNightly(false); }, d.system, {d.root.path()},
      env);
  SetFixedClock(nullptr, nullptr);
  return r;
}

// Expected texts.
std::string CenteredLine(const std::string& text);
std::string LogEntryText(const std::vector<std::string>& lines);
std::string WarnLogEntry(int index, const std::string& name, int days_left);
std::string PenaltyLogEntry(int index, const std::string& name);
std::string GraceLogEntry(int index, const std::string& name);
std::string QuietLogEntry();
std::string WarningMail(int days, bool grace_pending);
std::string GraceMail();
// notice_lines: the digit lines in order; more_days: the 7-more-days ending.
std::string PenaltyMail(const std::vector<std::string>& notice_lines,
                        bool more_days);
// The news entry of a story, wrapped at 71 columns.
std::string NewsEntry(const std::string& story);
// The word wrap of the news: two blanks in front of every line.
std::vector<std::string> WrapLines(std::string text, size_t width);
// Record index of the whole bytes of a PLAYER.DAT.
PlayerRecord RecordOf(const std::string& players, int index);
// Writes record index of the sample's PLAYER.DAT.
void PutRecordOf(const NightlyDirs& d, int index, const PlayerRecord& r);
