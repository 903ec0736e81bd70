// The driver of the nightly program: what happens, in which order, from the
// test for CONFIG.DAT to the closing of the run log.
#include "nightly/nightly_run.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <vector>

#include "lib/config_lines.h"
#include "lib/console.h"
#include "lib/dates.h"
#include "lib/file_exists.h"
#include "lib/numbers.h"
#include "lib/text.h"
#include "nightly/dry_run.h"
#include "nightly/mail.h"
#include "nightly/nightly_state.h"
#include "nightly/penalties.h"
#include "nightly/player_file.h"
#include "nightly/problems.h"
#include "nightly/redo.h"
#include "nightly/run_log.h"
#include "nightly/settings.h"
#include "nightly/steps.h"
#include "nightly/warn_list.h"
#include "platform/errors.h"
#include "platform/lock.h"
#include "platform/problem_lines.h"
#include "platform/terminal.h"
#include "platform/test_hooks.h"
#include "platform/version.h"

// Whether the title stands on the screen since the last clear; plain text
// cannot be cleared, so the title it already holds is not written again.
static bool title_shown = false;

void ShowTitle() {
  if (title_shown && !ConClearsScreen()) return;
  title_shown = true;
  ColorWriteLn("          _  _ _ ____ _ _    ____ ____ _  _", 1);
  ColorWriteLn("          |  | | | __ | |    |  | |__/ |\\ |", 5);
  ColorWriteLn("           \\/  | |__] | |___ |__| |  \\ | \\|", 13);
  ConEndLine();
  ClassWriteLn(
      std::string("                  Vigilorn Version ") + kProgramVersion, 10);
  ConEndLine();
  ConEndLine();
}

bool CheckPlayerFile(NightlyState& night) {
  // Only a file that is not there is "no players": one that is there but
  // cannot be opened is the scan's to report, with the host's reason.
  int probe = FileProbe(night.Players.Name);
  if (probe != kDosFileNotFound && probe != kDosPathNotFound) return true;
  ConClearScreen();
  SoundBeep();
  ShowTitle();
  BandWriteLn(
      "    You need to have had some players in LORD before this program will "
      "work!",
      13);
  night.Stopped = true;
  LogEntry(night.Log, night.Plan,
           {"File \"PLAYER.DAT\" not found.  Vigilorn exited"});
  if (DriveLetterMeansNothing(night.Settings.LordPath)) {
    // An upgraded installation keeps its DOS path, which leads nowhere here.
    ReportProblem(night.Log, night.Plan,
                  {"LORD's directory on line " + IntToStr(kLordPathLine) +
                       " of " + kConfigFileName + ", " +
                       night.Settings.LordPath + ", begins with a drive",
                   "letter, which means nothing on this system: give LORD's "
                   "directory as a",
                   "host path, like /srv/bbs/lord (option A of VGLSETUP's "
                   "settings menu)."});
  } else {
    TellProblem(AbsoluteHostPath(night.Players.Name) +
                " not found: LORD has no players yet, or LORD's directory "
                "(line " +
                IntToStr(kLordPathLine) + " of " + kConfigFileName +
                ") is wrong; nobody was processed");
  }
  return false;
}

// Records read at a time: about 64 KiB.
static constexpr long kPlayersPerBlock = 65536 / kPlayerRecordSize;

// Reads the block of records from first on into block; got tells how many.
// Should the read fail, the run says so and counts as stopped.
static bool ReadPlayerBlock(NightlyState& night, long first,
                            std::vector<uint8_t>& block, long& got) {
  long want = std::min(kPlayersPerBlock, night.Players.Records - first);
  int error = ReadPlayers(night.Players, first, want, block.data(), got);
  if (error != 0) {
    std::string reason = ErrorReason(error);
    ReportProblem(
        night.Log, night.Plan,
        {"Could not read " + ResolvePath(night.Players.Name) + ":",
         reason + (first == 0 ? ".  Nobody was processed."
                              : ".  The players from " +
                                    IntToStr(static_cast<int32_t>(first)) +
                                    " on were not processed.")});
    night.Stopped = true;
    return false;
  }
  // What a stopped run left unwritten, in a dry run (a real one has
  // finished it).
  LayStoppedRunOverPlayers(
      night.Plan.Tally,
      std::span<uint8_t>(block.data(),
                         static_cast<size_t>(got) * kPlayerRecordSize),
      first);
  return true;
}

void ScanPlayers(NightlyState& night) {
  night.Hand.PlayerIndex = -1;
  long fragment = 0;
  int error = OpenPlayerFile(night.Players, fragment);
  night.Plan.PlayerRecords = night.Players.Records;  // the journal's header
  std::string reason = error != 0 ? ErrorReason(error) : "";
  ConClearScreen();
  ShowTitle();
  if (error != 0) {
    // Without the file in hand nobody can be processed; the report of a
    // quiet night would be wrong, so the run counts as stopped.
    ReportProblem(
        night.Log, night.Plan,
        {"Could not " +
             std::string(RecIsOpen(night.Players.File) ? "read " : "open ") +
             ResolvePath(night.Players.Name) +
             (RecIsOpen(night.Players.File) ? ":"
                                            : " for reading and writing:"),
         reason + ".  Nobody was processed."});
    night.Stopped = true;
    return;
  }
  std::vector<uint8_t> block(static_cast<size_t>(kPlayersPerBlock) *
                             kPlayerRecordSize);
  long got = 0;
  // The first block is read before anything is reported, so a file that
  // cannot be read at all is told as that alone.
  if (night.Players.Records > 0 && !ReadPlayerBlock(night, 0, block, got)) {
    return;
  }
  if (fragment != 0) {
    ReportProblem(
        night.Log, night.Plan,
        {ResolvePath(night.Players.Name) + " has a trailing fragment of " +
             IntToStr(static_cast<int32_t>(fragment)) + " bytes;",
         "it is not a player record and was left as it is."});
  }
  for (long first = 0; first < night.Players.Records;
       first += kPlayersPerBlock) {
    if (first > 0 && !ReadPlayerBlock(night, first, block, got)) return;
    for (long i = 0; i < got; ++i) {
      night.Hand.PlayerIndex = static_cast<int>(first + i);
      std::copy_n(block.begin() + i * kPlayerRecordSize, kPlayerRecordSize,
                  night.Hand.Player.Bytes.begin());
      if (GetInt32(night.Hand.Player.Bytes, kExperience) > night.Threshold) {
        // The record goes back to the file only with a step that changed
        // it: writing back an unchanged copy could only put a stale record
        // over one that LORD wrote meanwhile.
        night.Hand.PlayerBefore = night.Hand.Player;
        ProcessPlayer(night);
        night.Plan.CurrentStep = -1;
      }
    }
    // A file cut short under the scan ends it.
    if (got < std::min(kPlayersPerBlock, night.Players.Records - first)) break;
  }
}

static void WarnOnConsole(int player_index, int16_t days_left,
                          const std::string& name) {
  LetterClassWrite("Now Warning Player " + IntToStr(player_index) + ", ", 13);
  CodeWrite(name + ". (", 12);
  LetterClassWrite(IntToStr(days_left), 13);
  ClassWrite(" Day", 10);
  if (days_left > 1) ClassWrite("s", 10);
  ClassWriteLn(" Before Being Penalized!)", 10);
}

static void LogWarning(NightlyState& night, int16_t days_left,
                       const std::string& name) {
  LogEntry(night.Log, night.Plan,
           {"Player " + IntToStr(night.Hand.PlayerIndex) + ", " +
                ControlsAsQuestionMarks(name) + " was warned on " +
                DateString() + ", at " + TimeString() + " with",
            IntToStr(days_left) + " day" + (days_left > 1 ? "s" : "") +
                " before being penalized."});
}

static void GiveGracePeriod(NightlyState& night, const std::string& name) {
  ShowPenalizing(night.Hand.PlayerIndex, name);
  WriteGraceMail(night);
  PutInt8(night.Hand.Entry.Bytes, kGraceGiven, 1);
  LogEntry(
      night.Log, night.Plan,
      {"Player " + IntToStr(night.Hand.PlayerIndex) + ", " +
           ControlsAsQuestionMarks(name) + " would have been penalized on " +
           DateString() + ", at " + TimeString() + ",",
       "But because of their efforts at killing the dragon, ",
       "they were given another 7 days to try."});
}

void ProcessPlayer(NightlyState& night) {
  auto& player = night.Hand.Player.Bytes;
  auto& entry = night.Hand.Entry.Bytes;
  night.Hand.NewEntry = false;
  StartPlayerMessages(night.Plan, night.Log);

  EnsureWarnFile(night);
  std::string real_name = GetText(player, kPlayerRealName);
  std::optional<long> found = FindWarnEntry(night, real_name);
  night.Hand.EntryIndex = found ? *found : AppendWarnEntry(night);
  night.Hand.EntryBefore = night.Hand.Entry;

  night.Hand.She = GetInt8(player, kSex) == 5;
  if (GetInt16(player, kDragonMarkA) == 5 &&
      GetInt8(player, kDragonMarkB) == 5) {
    PutInt8(entry, kTriedDragon, 1);
  }
  if (GetInt16(entry, kLastDayStamp) == GetInt16(player, kPlayDayStamp) &&
      !night.Hand.NewEntry) {
    return;  // not played since the last countdown step
  }
  if (GetInt16(player, kLevel) < 7 &&
      UpperCase(night.Settings.PenalizeLowLevels) != "Y") {
    // A new entry is kept as it was made; nothing else happens to him.
    if (night.Hand.NewEntry) {
      night.Hand.Entry = night.Hand.EntryBefore;
      CommitStep(night);
    }
    return;
  }

  ++night.Processed;
  PutInt16(entry, kLastDayStamp, GetInt16(player, kPlayDayStamp));
  bool inactive = GetText(entry, kWarnName) == "X";
  int16_t stored = GetInt16(entry, kDaysLeft);
  auto days_left = static_cast<int16_t>(stored - 1);
  // A count already at 0 or below (a run stopped before its penalty, or a
  // sysop's edit) is due now, instead of counting on below 0 for ever.
  if (stored <= 0 && !inactive) days_left = 0;
  PutInt16(entry, kDaysLeft, days_left);

  if (inactive) {
    CommitStep(night);
    return;
  }
  std::string name = GetText(player, kPlayerName);
  if (days_left != 0) {
    CommitStep(night);
    WarnOnConsole(night.Hand.PlayerIndex, days_left, name);
    LogWarning(night, days_left, name);
    WriteWarningMail(night);
    return;
  }
  // The penalty or grace period and its messages first; the step with its
  // two records is written once they are all known.
  OpenPlayerMail(night);
  if (GracePeriodDue(night.Hand.Entry, night.Settings)) {
    GiveGracePeriod(night, name);
  } else {
    ApplyPenalties(night.Settings, night.Hand, night.Log, night.Plan);
    WritePenaltyMail(night);
  }
  PutInt16(entry, kDaysLeft, 8);
  ClosePlayerMail(night);
  CommitStep(night);
}

static void ReportNobodyProcessed(NightlyState& night) {
  ConClearScreen();
  ShowTitle();
  BandWriteLn("No Players in LORD to warn or penalize at this time!", 13);
  ConEndLine();
  LetterClassWriteLn("Either No One Is At " + night.ThresholdText +
                         " Experience, Yet, Or No One With That Much",
                     12);
  ClassWriteLn("Experience Has Played Since The Last Time Warned/Penalized.",
               12);
  LogEntry(night.Log, night.Plan,
           {"No players to warn or penalize on " + DateString() + ", at " +
            TimeString() + "."});
}

// Another program kept the Vigilorn directory: the night is skipped, and
// the run log, the console and standard error say why.
static int SkipNight(NightlyState& night, LockResult result, int waited) {
  std::string why;
  switch (result) {
    case LockResult::kHeldByNightly:
      why = "Another nightly run held the Vigilorn directory for " +
            IntToStr(waited) + " seconds.";
      break;
    case LockResult::kHeldByOther:
      why = "Another Vigilorn program held the Vigilorn directory for " +
            IntToStr(waited) + " seconds.";
      break;
    default:
      why =
          "The Vigilorn directory could not be locked: " + LastHostErrorText() +
          ".";
      break;
  }
  ConClearScreen();
  ShowTitle();
  OpenRunLog(night.Log);
  ReportProblem(night.Log, night.Plan,
                {"The nightly run of " + DateString() + ", at " + TimeString() +
                     " was skipped:",
                 why});
  CloseRunLog(night.Log);
  night.Stopped = true;
  return 1;
}

// finishing_shown: a dry run listed what finishing a stopped run writes.
static int RunNight(NightlyState& night, bool& finishing_shown);

// Ends a night whose settings cannot be used: the reason on a cleared
// screen under the title, in the log and on standard error; exit code 1.
static int RefuseSettings(NightlyState& night,
                          const std::vector<std::string>& lines) {
  ConClearScreen();
  ShowTitle();
  ReportProblem(night.Log, night.Plan, lines);
  night.Stopped = true;
  CloseRunLog(night.Log);
  return 1;
}

// Lets the directory go where the night ends, however it ends.
struct LockRelease {
  ProgramLock& lock;
  ~LockRelease() { UnlockProgramDir(lock); }
};

int RunNightly(bool dry_run) {
  NightlyState night;
  LockRelease release{night.Lock};
  title_shown = false;
  if (dry_run) {
    // The night is planned as a real run plans it, and shown instead of
    // committed: nothing on disk is created, changed or removed.
    night.Plan.Shown = true;
    night.Log.InMemory = true;
    ConUsePlainText();
  }
  bool finishing_shown = false;
  int code = RunNight(night, finishing_shown);
  // A night that could not run would change nothing of its own: its reason
  // is all there is to show, with what finishing a stopped run would write.
  if (dry_run && (code == 0 || finishing_shown)) {
    for (int i = 0; i < night.Log.Entries; ++i) {
      TallyText(night.Plan.Tally, "VIGILORN.LOG");
    }
    ShowDryRunSummary(night.Plan.Tally);
  }
  return code;
}

// The directory is taken: on a terminal one line says for whom the run
// waits and for how long, so a sysop who started it by hand does not take
// the wait for a hang. Elsewhere (cron, MAINT.BAT's log) it waits silently.
static void ShowLockWait(LockResult holder, int wait) {
  int columns = 0;
  int rows = 0;
  if (!ConTerminalSize(columns, rows)) return;
  ColorWriteLn(std::string("Waiting up to ") + IntToStr(wait) +
                   " seconds for " +
                   (holder == LockResult::kHeldByNightly
                        ? "the nightly run already running here"
                        : "another Vigilorn program open here") +
                   " to end...",
               14);
  ConFlush();
}

static int RunNight(NightlyState& night, bool& finishing_shown) {
  int wait = LockWaitSeconds();
  LockResult locked = LockProgramDir(night.Lock, true, 0);
  if ((locked == LockResult::kHeldByNightly ||
       locked == LockResult::kHeldByOther) &&
      wait > 0) {
    ShowLockWait(locked, wait);
    locked = LockProgramDir(night.Lock, true, wait);
  }
  if (locked != LockResult::kTaken) return SkipNight(night, locked, wait);
  if (!night.Plan.Shown) {
    FinishStoppedNight(night.Log);
  } else if (std::vector<StoppedStep> steps;
             PlanStoppedNight(night.Plan.Tally, steps)) {
    finishing_shown = true;
    ShowStoppedRunPlan(night.Plan.Tally, steps);
  }
  int config = FileProbe(kConfigFileName);
  if (config != kDosOk && config != kDosFileNotFound &&
      config != kDosPathNotFound) {
    // There but unreadable: not a missing setup, and nothing to go on.
    std::string reason = ErrorReason(config);
    ConClearScreen();
    ShowTitle();
    OpenRunLog(night.Log);
    ReportProblem(night.Log, night.Plan,
                  {"Could not read " + AbsoluteHostPath(kConfigFileName) + ":",
                   reason + ".  Nothing was done."});
    CloseRunLog(night.Log);
    night.Stopped = true;
    return 1;
  }
  if (config != kDosOk) {
    ConClearScreen();
    ShowTitle();
    SoundBeep();
    BandWrite("You need to run", 13);
    ClassWrite(" VGLSETUP", 15);
    BandWriteLn(" first!", 13);
    TellProblem(std::string(kConfigFileName) + " not found in " +
                AbsoluteHostPath(".") +
                ": run vglsetup there first, and start vigilorn from the "
                "Vigilorn directory");
    night.Stopped = true;
    return 1;
  }
  OpenRunLog(night.Log);
  const int settings_error = ReadSettings(night.Settings);
  if (settings_error != kDosOk) {
    std::string reason = ErrorReason(settings_error);
    ConClearScreen();
    ShowTitle();
    ReportProblem(night.Log, night.Plan,
                  {"Could not open " + AbsoluteHostPath(kConfigFileName) + ":",
                   reason + ".  Nothing was done."});
    night.Stopped = true;
    CloseRunLog(night.Log);
    return 1;
  }
  if (!HostCanName(night.Settings.LordPath)) {
    return RefuseSettings(
        night,
        {"The LORD directory on line " + IntToStr(kLordPathLine) + " of " +
             kConfigFileName + " holds a character no path can hold.",
         "Run VGLSETUP to set it again.  Nothing was done."});
  }
  if (night.Settings.PenaltyIsNumber &&
      !ThresholdInRange(night.Settings.WarnThreshold)) {
    return RefuseSettings(
        night,
        {"The warning threshold on line " + IntToStr(kWarnThresholdLine) +
             " of " + kConfigFileName + " is beyond 2,147,483,647 experience.",
         "Run VGLSETUP to set it again.  Nothing was done."});
  }
  if (!night.Settings.PenaltyIsNumber) {
    return RefuseSettings(
        night, {"The penalty setting on line " + IntToStr(kPenaltyDigitsLine) +
                    " of " + kConfigFileName + " is not a number.",
                "Run VGLSETUP to choose the penalties again."});
  }
  night.Players.Name = night.Settings.LordPath + "\\PLAYER.DAT";
  night.Players.HostPath = ResolvePath(night.Players.Name);
  night.Plan.Tally.PlayerFile = night.Players.Name;
  night.Threshold =
      ThresholdFromText(night.Settings.WarnThreshold, night.ThresholdText);
  night.Processed = 0;
  night.Stopped = false;
  night.Hand.NewEntry = false;
  if (CheckPlayerFile(night)) {
    // The whole night is decided before any file changes: what the run
    // would write goes to the journal, the log's entries included.
    CloseRunLog(night.Log);
    StartPlanningNight(night.Plan, night.Settings.LordPath,
                       night.Players.HostPath);
    ScanPlayers(night);
    EndSteps(night);
    OpenRunLog(night.Log);
    ClosePlayerFile(night.Players);
  }
  CloseWarnList(night.WarnList);
  if (!night.Stopped && night.Processed == 0) ReportNobodyProcessed(night);
  CloseRunLog(night.Log);
  // A run that could not look at the players did not do its job.
  return night.Stopped ? 1 : 0;
}
