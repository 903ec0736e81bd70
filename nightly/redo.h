// The night as a redo log (lib/night_journal.h has the journal's layout).
// The run plans the whole night first, writing every step and message to
// VIGILORN.JNL instead of the files; CommitNight syncs it; ApplyNight then
// changes the files from it, mark by mark, syncs each file system written
// and removes the journal. FinishStoppedNight, at the nightly run's start,
// redoes what a stopped run left, deciding each step by what the files
// hold now, since LORD may have written them in between:
//
// - A step or message with its done mark was done. The marks are not
//   synced: they are believed only in the boot they were written in (a
//   kill or a failed write keeps everything written; a power cut may not).
// - A step's player record: when a field the step assigns (one whose value
//   after differs from its value before) shows the value after, the record
//   was written (LORD may have written it since, on top). When none does
//   and the record is as the step found it, the fields are set. When LORD
//   wrote the record since: in the same boot, with no mark that the step
//   began, the step never touched it and its fields are set on LORD's
//   record; in the same boot with that mark, the fields are set when one of
//   them still shows its value before (LORD's record came from the one the
//   step did not change). Otherwise (a power cut, or every assigned field
//   changed by LORD) the files cannot tell: the record is left as LORD
//   wrote it, and the log and standard error name the player and what may
//   be missing. Only the assigned fields are ever set; LORD's other fields
//   stay.
// - A step's player must be at his record (by RealName), else the step is
//   skipped and told. Its entry goes where PlaceNightEntry says.
// - A message is appended when its file still stands as the journal
//   recorded it (size and last bytes); when the file holds it already it is
//   done; otherwise it is not sent again and the log says which may be
//   missing. A message that cannot be written stays in the journal for the
//   next run, with those behind it in the same file.
#pragma once

#include <vector>

#include "lib/night_journal.h"

struct NightPlan;
struct RunLog;
struct PlayerInHand;
struct WarnListCache;
struct DryRunTally;

// The journal is written as the night is planned; a failure to write it
// gives the night up (the log tells it), so each procedure that may write
// it takes the log too.

// Planning: the steps and messages go to the journal, whose header names
// LORD's directory and PLAYER.DAT as the host names it (and its whole
// records, plan.PlayerRecords, once the scan has opened it).
void StartPlanningNight(NightPlan& plan, const std::string& lord_path,
                        const std::string& player_path);
// The step of the player in hand (his Entry at EntryIndex, and his Player
// where it differs from PlayerBefore); the list then forgets the entry it
// kept, which the journal holds. A shown night tallies the step and the
// list keeps the entry.
void PlanStep(NightPlan& plan, RunLog& log, PlayerInHand& hand,
              WarnListCache& list);
// The player in hand is being processed: messages wait for his step.
void StartPlayerMessages(NightPlan& plan, RunLog& log);
// 0 when a message to dos_name may be planned: always in a night that is
// committed (its files are tried as it is applied); in one only shown,
// whether a real run could write the file (else the DOS error, with the
// host's words at hand), since nothing will try it later.
int CheckPlannedFile(const NightPlan& plan, const std::string& dos_name);
// A message to the file dos_name (as the run opens it), what naming it in
// reports ("The mail to player 3"). A shown night tallies it.
void PlanMessage(NightPlan& plan, RunLog& log, const std::string& dos_name,
                 const std::string& what, const std::string& body);
// The entry the journal holds for index, when it holds one.
bool PlannedEntry(NightPlan& plan, RunLog& log, long index, WarnEntry& entry);

// Ends the planning: writes the commit, syncs the journal and changes the
// files from it. Nothing when the night planned nothing, or was only shown.
// What the changes had to tell waits in log for its next opening.
void CommitAndApplyNight(NightPlan& plan, RunLog& log);

// Finishes what a stopped nightly run left (see above); nothing when there
// is no journal. Tells the sysop what it did; the log's entries of it wait
// for its next opening.
void FinishStoppedNight(RunLog& log);

// Gives the night up while it is planned, for a reason that lines tell:
// the journal goes (nothing was sent or changed), the reason goes on the
// screen, to standard error and into the run log at once, and the program
// ends with exit code 1.
[[noreturn]] void GiveUpNight(NightPlan& plan, RunLog& log,
                              const std::vector<std::string>& lines);

// What finishing a stopped run would do, without writing: for the dry run,
// whose tally takes the messages and log entries it would add.
std::vector<StepPlan> PlanStoppedNight(RunLog& log, DryRunTally& tally);
