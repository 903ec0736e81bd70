// The night as a redo log, stopped at every change it makes (killed, a
// failed write, a power cut that loses what every file, or one file, had not
// synced), then LORD plays as LORD does, then the rerun and one more night.
// Compared with the same nights undisturbed: every record and entry, every
// message at most once (exactly once where the files can tell), and the
// night after it as after an undisturbed one.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "lib/night_journal.h"
#include "tests/fault_support.h"
#include "tests/nightly_support.h"

namespace {

namespace fs = std::filesystem;

// Every night of a sweep runs in this process, on the in-memory host, and
// at the same frozen moment, so the log's dates and the re-roll's seeds
// agree between the nights compared.
ProgramResult RunNight(const NightlyDirs& d, const Env& env = {}) {
  return RunNightInProcess(d, env);
}

constexpr int kPenalised = 1;  // the player whose penalty is due

// A warning (player 0), a penalty (1) and a grace period (2); the penalised
// player has unread mail, the news and the log hold earlier days.
void MakeNight(const NightlyDirs& d, const std::string& penalties) {
  d.WriteConfig({.penalties = penalties, .grace = "Y"});
  PlayerRecord pen = MakePlayer("Pen", "Pen Real", 12, 20000000, 50);
  PutInt16(pen.Bytes, kWeaponNumber, 13);
  PutText(pen.Bytes, kWeaponName, "Niras's Teeth");
  PutInt16(pen.Bytes, kStrength, 5000);
  d.WritePlayers({MakePlayer("Wes", "Wes Real", 12, 20000000, 50), pen,
                  MakePlayer("Gra", "Gra Real", 12, 20000000, 50)});
  d.WriteEntries({MakeEntry("Wes", "Wes Real", 3, 49),
                  MakeEntry("Pen", "Pen Real", 1, 49),
                  MakeEntry("Gra", "Gra Real", 1, 49, 1, 0)});
  WriteBytes(d.Lord("Mail1.DAT"), DosLines({"`2An old letter", ""}));
  WriteBytes(d.Lord("LOGNOW.TXT"), DosLines({"`2Yesterday's news"}));
  WriteBytes(d.System("VIGILORN.LOG"), LogEntryText({"An earlier night"}));
}

// What LORD does between two nights, as LORD does it: a whole record read
// and written back, a mail file read and emptied, the news rotated.
struct LordPlay {
  const char* what;
  std::function<void(const NightlyDirs&)> play;
  const char* file;  // the text file it changes, or nullptr
};

const LordPlay kLordPlays[] = {
    {"gold and the day stamp",
     [](const NightlyDirs& d) {
       PlayerRecord r = RecordOf(ReadBytes(d.Lord("PLAYER.DAT")), kPenalised);
       PutInt32(r.Bytes, kMoney, 4242);
       PutInt16(r.Bytes, kPlayDayStamp, 51);
       PutRecordOf(d, kPenalised, r);
     },
     nullptr},
    {"a weapon bought again",
     [](const NightlyDirs& d) {
       PlayerRecord r = RecordOf(ReadBytes(d.Lord("PLAYER.DAT")), kPenalised);
       PutInt16(r.Bytes, kWeaponNumber, 13);
       PutText(r.Bytes, kWeaponName, "Niras's Teeth");
       PutRecordOf(d, kPenalised, r);
     },
     nullptr},
    {"nothing", [](const NightlyDirs&) {}, nullptr},
    {"the mail read and emptied",
     [](const NightlyDirs& d) { WriteBytes(d.Lord("Mail1.DAT"), ""); },
     "Mail1.DAT"},
    {"the news rotated",
     [](const NightlyDirs& d) {
       fs::rename(d.Lord("LOGNOW.TXT"), d.Lord("LOGOLD.TXT"));
       WriteBytes(d.Lord("LOGNOW.TXT"), DosLines({"`2Today's news"}));
     },
     "LOGNOW.TXT"},
};

const char* const kTextFiles[] = {"lord/Mail0.DAT",  "lord/Mail1.DAT",
                                  "lord/Mail2.DAT",  "lord/LOGNOW.TXT",
                                  "lord/LOGOLD.TXT", "vigilorn/VIGILORN.LOG"};

Files Snapshot(const NightlyDirs& d) {
  Files files;
  for (const char* name : kTextFiles) {
    std::string path = d.root.File(name);
    files[name] = PathExists(path) ? ReadBytes(path) : "";
  }
  files["PLAYER.DAT"] = ReadBytes(d.Lord("PLAYER.DAT"));
  files["VIGILORN.DAT"] = ReadBytes(d.System("VIGILORN.DAT"));
  return files;
}

// Whether the journal a stopped run left was committed: from then on the
// night is the journal's, before it the night never happened.
bool Committed(const NightlyDirs& d, const std::string& list_before) {
  if (!PathExists(d.System("VIGILORN.JNL"))) {
    // Either done to the end, or given up before anything changed.
    return ReadBytes(d.System("VIGILORN.DAT")) != list_before;
  }
  return CheckNightJournal(d.System("VIGILORN.JNL").c_str()).Verdict ==
         JournalVerdict::kCommitted;
}

int Occurrences(const std::string& text, const std::string& part) {
  if (part.empty()) return 0;
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

// The log without the entries that hold one of marks, gathered in taken.
std::string WithoutEntries(const std::string& log,
                           const std::vector<std::string>& marks,
                           std::string* taken) {
  const std::string sep = CenteredLine(
      "\x9d-\x9d-\x9d-\x9d-\x9d-\x9d-\x9d-\x9d-\x9d-\x9d-\x9d-\x9d-\x9d-\x9d-"
      "\x9d-\x9d-\x9d");
  std::string kept;
  size_t at = 0;
  while (at < log.size()) {
    size_t end = log.find(sep, at);
    end = end == std::string::npos ? log.size() : end + sep.size();
    std::string entry = log.substr(at, end - at);
    bool marked = false;
    for (const std::string& mark : marks) {
      marked |= entry.find(mark) != std::string::npos;
    }
    if (marked) {
      *taken += entry;
    } else {
      kept += entry;
    }
    at = end;
  }
  return kept;
}

// The log without the entries a rerun adds about the stopped run: the one
// that says it was finished, and those naming what may be missing.
std::string WithoutRedoEntries(std::string log, std::string* told) {
  std::string taken;
  std::string kept =
      WithoutEntries(log,
                     {"had stopped; this run finished it", "may be missing",
                      "VIGILORN.JNL:", "the next run writes it",
                      "could not write were written again"},
                     &taken);
  if (told != nullptr) *told += taken;
  return kept;
}

// Where two byte strings first differ, for a short failure message.
std::string FirstDifference(const std::string& got, const std::string& want) {
  size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  auto around = [&](const std::string& s) {
    return testing::PrintToString(s.substr(i, 60));
  };
  return "sizes " + std::to_string(got.size()) + " and " +
         std::to_string(want.size()) + ", first difference at " +
         std::to_string(i) + ": " + around(got) + " against " + around(want);
}

// The files equal; with earlier states, what each file gained since them.
void ExpectSame(const Files& got, const Files& want,
                const Files& got_before = {}, const Files& want_before = {}) {
  for (const auto& [name, bytes] : want) {
    std::string g = got.at(name), w = bytes;
    bool grows =
        !got_before.empty() && name != "PLAYER.DAT" && name != "VIGILORN.DAT";
    if (grows) {
      g = g.substr(std::min(g.size(), got_before.at(name).size()));
      w = w.substr(std::min(w.size(), want_before.at(name).size()));
    }
    EXPECT_TRUE(g == w) << name << ": " << FirstDifference(g, w);
  }
}

struct Sweep {
  std::string penalties;
  int lord;  // index in kLordPlays
};

void PrintTo(const Sweep& sweep, std::ostream* out) {
  *out << "penalty " << sweep.penalties
       << ", LORD: " << kLordPlays[sweep.lord].what;
}

class NightlyRedo : public testing::TestWithParam<Sweep> {};

TEST_P(NightlyRedo, EveryStopThenLordThenTheRerunKeepsEveryPromise) {
  const std::string penalties = GetParam().penalties;
  const LordPlay& lord = kLordPlays[GetParam().lord];
  // The undisturbed nights: the night, LORD, two more nights (A); and LORD
  // first, then two nights (B), for a stop before the night was committed.
  NightlyDirs a;
  MakeNight(a, penalties);
  ASSERT_EQ(RunNight(a).exit_code, 0);
  const Files a1 = Snapshot(a);
  lord.play(a);
  const Files a_lord = Snapshot(a);
  ASSERT_EQ(RunNight(a).exit_code, 0);
  const Files a2 = Snapshot(a);
  ASSERT_EQ(RunNight(a).exit_code, 0);
  const Files a3 = Snapshot(a);
  NightlyDirs b;
  MakeNight(b, penalties);
  lord.play(b);
  ASSERT_EQ(RunNight(b).exit_code, 0);
  const Files b2 = Snapshot(b);
  ASSERT_EQ(RunNight(b).exit_code, 0);
  const Files b3 = Snapshot(b);

  NightlyDirs initial_dirs;
  MakeNight(initial_dirs, penalties);
  const Files initial = Snapshot(initial_dirs);
  const PlayerRecord before = RecordOf(initial.at("PLAYER.DAT"), kPenalised);
  const PlayerRecord after = RecordOf(a1.at("PLAYER.DAT"), kPenalised);
  const std::vector<AssignedField> fields = AssignedFields(before, after);

  std::vector<FaultKind> stops = {{"kill"}, {"enospc"}};
  if (kPowerCutFaults) {
    stops.push_back({"power"});
    for (const char* file : {"PLAYER.DAT", "VIGILORN.DAT", "VIGILORN.JNL",
                             "Mail1.DAT", "LOGNOW.TXT", "VIGILORN.LOG"}) {
      stops.push_back({std::string("power=") + file});
    }
    // Every state a cut may leave (each write not synced alone lost, alone
    // kept, an append left as zeros, random subsets), in the plain build,
    // at one change in five, the LORD plays taking turns: each change is
    // cut every way under one play of every penalty.
    if (PlainBuild()) {
      const int plays = static_cast<int>(std::size(kLordPlays));
      stops.push_back({"power", "", 1 + GetParam().lord, plays, true});
    }
  }
  for (const FaultKind& kind : ReadOpenFaults()) stops.push_back(kind);
  int told_cases = 0;
  std::unique_ptr<NightlyDirs> stopped_dirs;
  auto fresh_night = [&](const Env& env) {
    stopped_dirs = std::make_unique<NightlyDirs>();
    MakeNight(*stopped_dirs, penalties);
    return RunNight(*stopped_dirs, env);
  };
  SweepFaults(
      fresh_night, stops,
      [&](const FaultShot& shot, const ProgramResult& stopped) {
        const std::string& stop = shot.kind.action;
        SCOPED_TRACE(std::string("then LORD: ") + lord.what);
        NightlyDirs& d = *stopped_dirs;
        // A kill or a power cut ends the run; a message that could not be
        // written is told, and the night goes on (it waits for the next run).
        if (!shot.Is("enospc") && !shot.Is("eio")) {
          ASSERT_NE(stopped.exit_code, 0);
        }
        const bool messages_wait = stopped.exit_code == 0;
        const bool committed = Committed(d, initial.at("VIGILORN.DAT"));
        const bool left_journal = PathExists(d.System("VIGILORN.JNL"));
        const Files d0 = Snapshot(d);
        lord.play(d);
        const PlayerRecord lords =
            RecordOf(ReadBytes(d.Lord("PLAYER.DAT")), kPenalised);
        bool power = stop.rfind("power", 0) == 0;
        ProgramResult rerun =
            RunNight(d, {{"VGL_BOOT_ID", power ? "boot-2" : "boot-1"}});
        ASSERT_EQ(rerun.exit_code, 0) << rerun.err;
        SCOPED_TRACE("committed " + std::to_string(committed) +
                     ", rerun said: " + rerun.err);
        EXPECT_FALSE(PathExists(d.System("VIGILORN.JNL")));
        const Files d2 = Snapshot(d);
        ASSERT_EQ(RunNight(d, {{"VGL_BOOT_ID", "boot-2"}}).exit_code, 0);
        const Files d3 = Snapshot(d);

        if (!committed) {
          // The night never happened: the rerun is the night (a failure to
          // write the journal told in the log aside).
          Files without = d2;
          std::string& log = without["vigilorn/VIGILORN.LOG"];
          if (shot.Is("eio")) {
            // A read or an open that failed ended the run before it began
            // with the run's report of it: the log keeps that report, and
            // the rerun's entry follows it.
            EXPECT_TRUE(stopped.exit_code != 0 || !stopped.err.empty())
                << "a night that did nothing ended as if it had";
            const std::string& stopped_log = d0.at("vigilorn/VIGILORN.LOG");
            const std::string& initial_log =
                initial.at("vigilorn/VIGILORN.LOG");
            ASSERT_EQ(stopped_log.rfind(initial_log, 0), 0u);
            ASSERT_EQ(log.rfind(stopped_log, 0), 0u);
            log = initial_log + log.substr(stopped_log.size());
          }
          log = WithoutRedoEntries(log, nullptr);
          ExpectSame(without, b2);
          ExpectSame(d3, b3, d2, b2);
          return;
        }
        std::string told;
        std::string log2 =
            WithoutRedoEntries(d2.at("vigilorn/VIGILORN.LOG"), &told);
        if (shot.Is("eio")) {
          // A look at a file that failed may be told in the log on its
          // own, once (MAINT.BAT unreadable, the news written all the
          // same); the night is otherwise the undisturbed one.
          std::string reports;
          log2 = WithoutEntries(log2, {"Could not read ", "Could not open "},
                                &reports);
          EXPECT_LE(Occurrences(reports, "Could not "), 1) << reports;
        }
        EXPECT_EQ(Occurrences(told, "had stopped; this run finished it"),
                  left_journal && !messages_wait ? 1 : 0)
            << told;
        // Records: the penalty exactly once. Each field the stop left
        // unwritten is set on the record as LORD left it; a field written
        // before the stop keeps what LORD wrote on it since. Where the files
        // cannot tell, LORD's record stays and the sysop is told.
        std::string players = d2.at("PLAYER.DAT");
        const PlayerRecord stopped_record =
            RecordOf(d0.at("PLAYER.DAT"), kPenalised);
        PlayerRecord expected = lords;
        for (const AssignedField& f : fields) {
          if (!std::equal(stopped_record.Bytes.begin() + f.Offset,
                          stopped_record.Bytes.begin() + f.Offset + f.Size,
                          after.Bytes.begin() + f.Offset)) {
            std::copy_n(after.Bytes.begin() + f.Offset, f.Size,
                        expected.Bytes.begin() + f.Offset);
          }
        }
        PlayerRecord got = RecordOf(players, kPenalised);
        // A stop between a field's write and the mark behind it (or a power
        // cut, which keeps no mark), then LORD writing that field, leaves
        // the files unable to tell whether the write came before LORD's:
        // the field is set again (the penalty stands; LORD's write of that
        // instant does not).
        for (const AssignedField& f : fields) {
          auto is = [&](const PlayerRecord& r, const PlayerRecord& image) {
            return std::equal(r.Bytes.begin() + f.Offset,
                              r.Bytes.begin() + f.Offset + f.Size,
                              image.Bytes.begin() + f.Offset);
          };
          if (is(got, after) && is(stopped_record, after) &&
              !is(lords, stopped_record)) {
            std::copy_n(after.Bytes.begin() + f.Offset, f.Size,
                        expected.Bytes.begin() + f.Offset);
          }
        }
        if (got.Bytes != expected.Bytes &&
            told.find("penalty of player 1 (Pen Real)") != std::string::npos) {
          ++told_cases;
          EXPECT_TRUE(power) << "only a power cut leaves the files unable to "
                                "tell";
          // The record stays as LORD left it, and the rest of the night
          // follows from that record, not the undisturbed one's.
          EXPECT_TRUE(got.Bytes == lords.Bytes);
          EXPECT_NE(rerun.err.find("may be missing"), std::string::npos);
          return;
        }
        EXPECT_TRUE(got.Bytes == expected.Bytes)
            << FirstDifference(RecordBytes(got), RecordBytes(expected));
        for (int other : {0, 2}) {
          EXPECT_TRUE(RecordOf(players, other).Bytes ==
                      RecordOf(a2.at("PLAYER.DAT"), other).Bytes);
        }
        EXPECT_TRUE(d2.at("VIGILORN.DAT") == a2.at("VIGILORN.DAT"))
            << FirstDifference(d2.at("VIGILORN.DAT"), a2.at("VIGILORN.DAT"));
        // Messages: the files LORD left alone hold exactly what the
        // undisturbed nights left; in the one LORD changed, each of the
        // night's messages is there at most once, and one that is not is
        // named in the log.
        for (const char* name : kTextFiles) {
          std::string mine =
              std::string(name) == "vigilorn/VIGILORN.LOG" ? log2 : d2.at(name);
          bool touched = lord.file != nullptr &&
                         (std::string(name).ends_with(lord.file) ||
                          std::string(name).ends_with("LOGOLD.TXT"));
          if (!touched) {
            EXPECT_TRUE(mine == a2.at(name))
                << name << ": " << FirstDifference(mine, a2.at(name));
            continue;
          }
          std::string sent = a1.at(name).substr(
              std::min(initial.at(name).size(), a1.at(name).size()));
          std::string all =
              d2.at(name) + (std::string(name).ends_with("LOGNOW.TXT")
                                 ? d2.at("lord/LOGOLD.TXT")
                                 : "");
          int n = Occurrences(all, sent);
          EXPECT_LE(n, 1) << name;
          // Gone only where LORD took it away after it came (read, rotated)
          // or where the log names it; a message that waited is appended
          // where the file ends, apart from the night's others, so then
          // each of its lines is there.
          bool came = Occurrences(d0.at(name), sent) == 1;
          bool each_line = true;
          for (size_t at = 0; at < sent.size();) {
            size_t end = sent.find("\r\n", at);
            end = end == std::string::npos ? sent.size() : end + 2;
            each_line &=
                all.find(sent.substr(at, end - at)) != std::string::npos;
            at = end;
          }
          if (n == 0 && !sent.empty() && !came &&
              !(messages_wait && each_line)) {
            EXPECT_NE(told.find("may be missing"), std::string::npos) << name;
          }
        }
        // The next night does what it does after an undisturbed one.
        // The penalised record is checked above; the next night leaves it
        // as it is.
        Files d3_seen = d3;
        EXPECT_TRUE(RecordOf(d3.at("PLAYER.DAT"), kPenalised).Bytes ==
                    RecordOf(d2.at("PLAYER.DAT"), kPenalised).Bytes);
        d3_seen["PLAYER.DAT"].replace(
            kPenalised * kPlayerRecordSize, kPlayerRecordSize,
            a3.at("PLAYER.DAT")
                .substr(kPenalised * kPlayerRecordSize, kPlayerRecordSize));
        ExpectSame(d3_seen, a3, d2, a2);
      });
  RecordProperty("told", told_cases);
}

std::vector<Sweep> Sweeps() {
  std::vector<Sweep> sweeps;
  for (const char* penalties : {"358", "1", "9"}) {
    for (int lord = 0; lord < static_cast<int>(std::size(kLordPlays)); ++lord) {
      sweeps.push_back({penalties, lord});
    }
  }
  return sweeps;
}

INSTANTIATE_TEST_SUITE_P(Nights, NightlyRedo, testing::ValuesIn(Sweeps()),
                         [](const testing::TestParamInfo<Sweep>& info) {
                           return "Penalty" + info.param.penalties + "Lord" +
                                  std::to_string(info.param.lord);
                         });

}  // namespace

namespace {

// A night stopped right after its journal was committed, before any file
// changed: changes 1 to 3 are the journal's write, its sync and its
// directory's sync.
constexpr int kFirstChangeAfterCommit = 4;

void StopAfterCommit(const NightlyDirs& d) {
  ASSERT_NE(RunNight(d, {{"VGL_FAULT",
                          std::to_string(kFirstChangeAfterCommit) + ":kill"}})
                .exit_code,
            0);
  ASSERT_TRUE(Committed(d, ""));
  ASSERT_TRUE(PathExists(d.System("VIGILORN.JNL")));
}

bool HasZeroOrNamelessEntry(const std::string& list) {
  for (size_t at = 0; at + kWarnEntrySize <= list.size();
       at += kWarnEntrySize) {
    if (list[at + kWarnRealName.Offset] == '\0') return true;
  }
  return false;
}

}  // namespace

// The files a stopped run's journal was made for have changed: what can be
// checked is redone, the rest is skipped and told, and no later run is
// blocked.
TEST(NightlyRedoFiles, ChangedFilesAreCheckedBeforeAnythingIsRedone) {
  struct Case {
    const char* what;
    std::function<void(const NightlyDirs&)> change;
    const char* told;  // on standard error
    bool aside;        // the journal is put aside as VIGILORN.BAD
  };
  const Case cases[] = {
      {"another player at the penalised one's record",
       [](const NightlyDirs& d) {
         PutRecordOf(d, kPenalised, MakePlayer("New", "New Real", 12, 100, 60));
       },
       "The step for player 1 (Pen Real) of the nightly run of 03/07/2026, "
       "at 1:45p was not redone:",
       false},
      {"PLAYER.DAT shorter: the last player deleted",
       [](const NightlyDirs& d) {
         std::string players = ReadBytes(d.Lord("PLAYER.DAT"));
         WriteBytes(d.Lord("PLAYER.DAT"),
                    players.substr(0, 2 * kPlayerRecordSize));
       },
       "The step for player 2 (Gra Real) of the nightly run of 03/07/2026, "
       "at 1:45p was not redone: he is no longer in ",
       false},
      {"PLAYER.DAT gone",
       [](const NightlyDirs& d) { fs::remove(d.Lord("PLAYER.DAT")); },
       "PLAYER.DAT is gone. Nothing of it was redone; it was put aside as "
       "VIGILORN.BAD.  Check the players it names",
       true},
      {"VIGILORN.DAT removed",
       [](const NightlyDirs& d) { fs::remove(d.System("VIGILORN.DAT")); },
       "had stopped; this run finished it: 3 steps redone, 0 skipped; ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NightlyDirs d;
    MakeNight(d, "358");
    StopAfterCommit(d);
    c.change(d);
    ProgramResult rerun = RunNight(d);
    EXPECT_NE(rerun.err.find(c.told), std::string::npos) << rerun.err;
    EXPECT_FALSE(PathExists(d.System("VIGILORN.JNL")));
    EXPECT_EQ(PathExists(d.System("VIGILORN.BAD")), c.aside);
    if (PathExists(d.System("VIGILORN.DAT"))) {
      EXPECT_FALSE(HasZeroOrNamelessEntry(ReadBytes(d.System("VIGILORN.DAT"))));
    }
    // Told once: the next run has nothing of it to say.
    ProgramResult next = RunNight(d);
    EXPECT_EQ(next.err.find("VIGILORN.JNL"), std::string::npos) << next.err;
    EXPECT_EQ(next.err.find("was not redone"), std::string::npos) << next.err;
  }
}

// A list removed while a journal waited, at every point of the stopped
// run: each entry is found or appended by its RealName, never put behind
// entries of zeros.
TEST(NightlyRedoFiles, ARemovedListGetsNoEntryOfZeros) {
  std::unique_ptr<NightlyDirs> stopped;
  auto fresh_night = [&](const Env& env) {
    stopped = std::make_unique<NightlyDirs>();
    MakeNight(*stopped, "1");
    return RunNight(*stopped, env);
  };
  SweepFaults(fresh_night, {{"kill", "", kFirstChangeAfterCommit}},
              [&](const FaultShot&, const ProgramResult&) {
                const NightlyDirs& d = *stopped;
                fs::remove(d.System("VIGILORN.DAT"));
                ASSERT_EQ(RunNight(d).exit_code, 0);
                std::string list = PathExists(d.System("VIGILORN.DAT"))
                                       ? ReadBytes(d.System("VIGILORN.DAT"))
                                       : "";
                EXPECT_FALSE(HasZeroOrNamelessEntry(list));
                for (const char* name : {"Wes Real", "Pen Real", "Gra Real"}) {
                  EXPECT_LE(Occurrences(list, std::string(1, '\x08') + name), 1)
                      << name;
                }
              });
}

// While a stopped night waits for the next nightly run, the editor and the
// installer change nothing; the listing shows the entries as finishing the
// night will leave them.
TEST(NightlyRedoFiles, OnlyTheNightlyRunFinishesAStoppedNight) {
  NightlyDirs undisturbed;
  MakeNight(undisturbed, "358");
  ASSERT_EQ(RunNight(undisturbed).exit_code, 0);
  ProgramResult listed_undisturbed =
      RunProgram(BinDir() + "/vgledit", {"--list"}, undisturbed.system, "");

  NightlyDirs d;
  MakeNight(d, "358");
  StopAfterCommit(d);
  const std::string list = ReadBytes(d.System("VIGILORN.DAT"));
  for (const char* program : {"vgledit", "vglinst"}) {
    SCOPED_TRACE(program);
    ProgramResult r = RunProgram(BinDir() + "/" + program, {}, d.system, "");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find("A Nightly Run Stopped Before It Was Finished; The "
                         "Next Nightly Run Finishes It."),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.err, std::string(program) + ": " + d.System("VIGILORN.JNL") +
                         ": a nightly run stopped before it was finished, and "
                         "only the next nightly run (vigilorn) finishes it; "
                         "nothing was changed\n");
    EXPECT_EQ(ReadBytes(d.System("VIGILORN.DAT")), list);
    EXPECT_TRUE(PathExists(d.System("VIGILORN.JNL")));
  }
  ProgramResult listed =
      RunProgram(BinDir() + "/vgledit", {"--list"}, d.system, "");
  EXPECT_EQ(listed.exit_code, 0);
  EXPECT_EQ(listed.out, listed_undisturbed.out);
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.DAT")), list);

  // A night stopped before its commit changed nothing: it keeps nobody out.
  NightlyDirs planned;
  MakeNight(planned, "358");
  RunNight(planned, {{"VGL_FAULT", "1:kill"}});
  ASSERT_TRUE(PathExists(planned.System("VIGILORN.JNL")));
  ProgramResult editor =
      RunProgram(BinDir() + "/vgledit", {}, planned.system, "\x1b");
  EXPECT_EQ(editor.exit_code, 0) << editor.err;
  EXPECT_EQ(editor.err.find("a nightly run stopped"), std::string::npos)
      << editor.err;
}

// A journal of another form (the earlier "VJS1" and "VJN2" were never in a
// release) is put aside as unknown and told, under a name that keeps every
// journal put aside before; the night runs as if there were none.
TEST(NightlyRedoFiles, AJournalOfAnotherFormIsPutAsideAndTold) {
  NightlyDirs undisturbed;
  MakeNight(undisturbed, "3");
  ASSERT_EQ(RunNight(undisturbed).exit_code, 0);
  const Files want = Snapshot(undisturbed);
  NightlyDirs d;
  MakeNight(d, "3");
  WriteBytes(d.System("VIGILORN.BAD"), "an earlier one");
  for (int i = 1; i <= 2; ++i) {
    WriteBytes(d.System("VIGILORN.B0" + std::to_string(i)), "and another");
  }
  const std::string old = std::string("VJS1") + std::string(60, '\x01');
  WriteBytes(d.System("VIGILORN.JNL"), old);
  ProgramResult r = RunNight(d);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("VIGILORN.JNL, left by a nightly run that stopped, "
                       "cannot be used: it is not a journal of this version. "
                       "Nothing of it was redone; it was put aside as "
                       "VIGILORN.B03."),
            std::string::npos)
      << r.err;
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.B03")), old);
  EXPECT_EQ(ReadBytes(d.System("VIGILORN.BAD")), "an earlier one");
  EXPECT_FALSE(PathExists(d.System("VIGILORN.JNL")));
  Files got = Snapshot(d);
  std::string told;
  got["vigilorn/VIGILORN.LOG"] =
      WithoutEntries(got["vigilorn/VIGILORN.LOG"], {"cannot be used"}, &told);
  EXPECT_NE(told.find("VIGILORN.B03"), std::string::npos) << told;
  ExpectSame(got, want);
}

// A field the penalty sets to the value it already had is never written
// again: LORD's record stays as LORD wrote it, after a kill and after a
// power cut alike.
TEST(NightlyRedoFiles, AFieldAlreadyAtItsValueIsNeverWrittenAgain) {
  for (const char* boot : {"boot-1", "boot-2"}) {
    SCOPED_TRACE(boot);
    NightlyDirs d;
    MakeNight(d, "3");
    PlayerRecord pen = RecordOf(ReadBytes(d.Lord("PLAYER.DAT")), kPenalised);
    PutInt16(pen.Bytes, kStrength, 1000);  // what penalty 3 sets
    PutRecordOf(d, kPenalised, pen);
    StopAfterCommit(d);
    PutInt16(pen.Bytes, kStrength, 1234);  // LORD: he trained since
    PutInt32(pen.Bytes, kMoney, 77);
    PutRecordOf(d, kPenalised, pen);
    ProgramResult rerun = RunNight(d, {{"VGL_BOOT_ID", boot}});
    EXPECT_EQ(rerun.exit_code, 0) << rerun.err;
    EXPECT_EQ(rerun.err.find("may be missing"), std::string::npos);
    EXPECT_TRUE(RecordOf(ReadBytes(d.Lord("PLAYER.DAT")), kPenalised).Bytes ==
                pen.Bytes);
  }
}
