// The night as a redo log (lib/night_journal.h has the journal's layout).
// The run plans the whole night first, writing every step and message to
// VIGILORN.JNL instead of the files; CommitAndApplyNight syncs it, then
// changes the files from it and removes it. FinishStoppedNight, at the
// nightly run's start, finishes what a stopped run left, deciding each step
// and message by what the files hold now, since LORD may have written them
// in between (nightly/redo_rules.h has the rules):
//
// - While the night runs LORD may append to any message file and write any
//   field of any record. Each message is appended where its file ends when
//   it is written, by the append's rules worked out then (a Ctrl-Z cut, an
//   unended last line completed); each step writes only the bytes of the
//   fields it assigns, into the record as it is then.
// - Before a message's bytes go out, a mark says where they go and with
//   which line end first; before a step's record is written, a mark says it
//   began; after the entry, that it is done. The marks are not synced: they
//   are believed only in the boot they were written in and for files on a
//   local disk. Elsewhere the files are searched for the message's bytes
//   from its place on, a hole of zeros where they belong is written again,
//   and what the files cannot tell is told, never written twice.
// - A step applies only to its own character and its own night: one whose
//   player is gone, whose record holds another character, or whose entry a
//   later night has written is skipped and told.
// - A message that cannot be written waits in VIGILORN.PND until a night
//   writes it, however many nights that takes.
// - A journal that is damaged (not what any stop leaves) is put aside, told,
//   and blocks nothing; one cut before its commit, whose after-states no
//   file shows, is a night that never acted and is removed.
#pragma once

#include <vector>

#include "lib/night_journal.h"

struct NightPlan;
struct RunLog;
struct PlayerInHand;
struct WarnListCache;
struct DryRunTally;
struct StoppedStep;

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

// What finishing a stopped night would do, without writing: its steps as
// finishing would leave the files, and in tally the messages and log
// entries it would add; false when nothing waits.
bool PlanStoppedNight(DryRunTally& tally, std::vector<StoppedStep>& steps);

// A journal put aside (name: VIGILORN.JNL or VIGILORN.PND) under a name that
// keeps every earlier one, told with what to check.
void PutJournalAside(RunLog& log, const char* name, const std::string& why);
