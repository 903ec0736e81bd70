// The night beside a LORD that plays while it runs: LORD writing news, mail
// or a record between any two of the night's changes loses nothing of his
// and nothing of the night's; messages that cannot be written are carried
// from night to night until written, once; and a stopped night's steps are
// never applied to another character, twice, or to a PLAYER.DAT that LORD
// compacted.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "lib/record_fields.h"
#include "tests/fault_support.h"
#include "tests/nightly_support.h"

namespace {

// The sweeps run the night in this process, on the in-memory host
// (RunInProcess), where LORD's writes and a kill at a fault point leave the
// files as they leave a process's, at a fraction of its cost: every point
// is tried on every host. The few nights of the redo cases after them run
// the fault build as a process, under a clock libfaketime holds still: the
// program as the sysop's maintenance starts it.

// Every night at the same frozen moment, in the same boot, so the nights
// compared agree on their dates and seeds.
ProgramResult RunNight(const NightlyDirs& d, const Env& env = {}) {
  return RunNightInProcess(d, env);
}

ProgramResult RunNightProcess(const NightlyDirs& d, Env env = {}) {
  for (const auto& [k, v] : FakeTimeEnv()) env[k] = v;
  if (env.count("VGL_BOOT_ID") == 0) env["VGL_BOOT_ID"] = "boot-1";
  return RunProgram(kFakeTime, FakeTimeArgs(kRunTime, FaultProgram("vigilorn")),
                    d.system, "", env, 60);
}

constexpr int kPenalised = 1;  // the player whose penalty is due

// A warning (player 0), a penalty of strength, weapon and armour (1, a
// long game behind him: three dragons killed) and a grace period (2); the
// penalised player has unread mail, the news and the log hold earlier days.
PlayerRecord Penalised() {
  PlayerRecord pen = MakePlayer("Pen", "Pen Real", 12, 20000000, 50);
  PutInt16(pen.Bytes, kWeaponNumber, 13);
  PutText(pen.Bytes, kWeaponName, "Niras's Teeth");
  PutInt16(pen.Bytes, kStrength, 5000);
  PutInt16(pen.Bytes, kDragonKills, 3);
  return pen;
}

const std::string kOldLetter = DosLines({"`2An old letter", ""});

void MakeNight(const NightlyDirs& d) {
  d.WriteConfig({.penalties = "358", .grace = "Y"});
  d.WritePlayers({MakePlayer("Wes", "Wes Real", 12, 20000000, 50), Penalised(),
                  MakePlayer("Gra", "Gra Real", 12, 20000000, 50)});
  d.WriteEntries({MakeEntry("Wes", "Wes Real", 3, 49),
                  MakeEntry("Pen", "Pen Real", 1, 49),
                  MakeEntry("Gra", "Gra Real", 1, 49, 1, 0)});
  WriteBytes(d.Lord("Mail1.DAT"), kOldLetter);
  WriteBytes(d.Lord("LOGNOW.TXT"), DosLines({"`2Yesterday's news"}));
  WriteBytes(d.System("VIGILORN.LOG"), LogEntryText({"An earlier night"}));
}

// The files of both directories by their names below the root, but for
// CONFIG.DAT, which names the root and which no night writes.
Files NightFiles(const NightlyDirs& d) {
  Files files = ReadFiles(d.root.path());
  files.erase("vigilorn/CONFIG.DAT");
  return files;
}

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

// The text files: all but the records of PLAYER.DAT and VIGILORN.DAT.
bool IsText(const std::string& name) {
  return !name.ends_with(".DAT") || name.find("/Mail") != std::string::npos;
}

// The names the two sets of files differ in, "" when none.
std::string ExpectSameNames(const Files& got, const Files& want) {
  std::string differ;
  for (const auto& entry : got) {
    if (want.count(entry.first) == 0) differ += "+" + entry.first + " ";
  }
  for (const auto& entry : want) {
    if (got.count(entry.first) == 0) differ += "-" + entry.first + " ";
  }
  return differ;
}

// The same files with the same bytes; with earlier states given, the text
// files are compared by what they gained since them.
void ExpectSameFiles(const Files& got, const Files& want,
                     const Files& got_before = {},
                     const Files& want_before = {}) {
  EXPECT_EQ(ExpectSameNames(got, want), "");
  for (const auto& [name, bytes] : want) {
    if (got.count(name) == 0) continue;
    std::string g = got.at(name), w = bytes;
    if (IsText(name) && !got_before.empty() && got_before.count(name) != 0 &&
        want_before.count(name) != 0) {
      g = g.substr(std::min(g.size(), got_before.at(name).size()));
      w = w.substr(std::min(w.size(), want_before.at(name).size()));
    }
    EXPECT_TRUE(g == w) << name << ": " << FirstDifference(g, w);
  }
}

// ---- LORD writing while the night runs (the test hooks' VGL_LORD).

struct LordWrite {
  std::string file;  // below the root
  std::string at;    // an offset, "end" or "empty"
  std::string bytes;
};

struct LordKind {
  const char* what;
  std::vector<LordWrite> writes;
};

std::string Int16Bytes(int16_t v) {
  return {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
}

std::string Int32Bytes(int32_t v) {
  return Int16Bytes(static_cast<int16_t>(v & 0xffff)) +
         Int16Bytes(static_cast<int16_t>((v >> 16) & 0xffff));
}

std::string FieldAt(int index, int offset) {
  return std::to_string(index * kPlayerRecordSize + offset);
}

const LordKind kLordKinds[] = {
    {"a line of news",
     {{"lord/LOGNOW.TXT", "end",
       DosLines({"`2Bob `0has slain the `4Red Dragon`0!"})}}},
    {"a line to the penalised player's mail",
     {{"lord/Mail1.DAT", "end", DosLines({"`2A letter from Bob"})}}},
    {"the penalised player's mail read and emptied",
     {{"lord/Mail1.DAT", "empty", ""}}},
    {"his Money and PlayDayStamp",
     {{"lord/PLAYER.DAT", FieldAt(kPenalised, kMoney.Offset), Int32Bytes(4242)},
      {"lord/PLAYER.DAT", FieldAt(kPenalised, kPlayDayStamp.Offset),
       Int16Bytes(51)}}},
};

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

// The environment that has LORD write kind's bytes once the night's k-th
// change is made, and tell it in told.
Env LordEnv(const NightlyDirs& d, const LordKind& kind, int k,
            const std::string& told) {
  std::string writes;
  for (const LordWrite& w : kind.writes) {
    writes += d.root.File(w.file) + "\t" + w.at + "\t" + Hex(w.bytes) + "\n";
  }
  return {{"VGL_LORD", std::to_string(k)},
          {"VGL_LORD_WRITES", writes},
          {"VGL_LORD_DONE", told}};
}

// The sizes the files had when LORD wrote them, as the hook told them; each
// write must have followed change k (0: after the program's last change).
std::vector<long long> ToldSizes(const std::string& told, int k) {
  std::vector<long long> sizes;
  std::istringstream in(told);
  long after = 0;
  long long size = 0;
  std::string path;
  while (in >> after >> size >> path) {
    EXPECT_TRUE(after == k || after == 0) << told;
    sizes.push_back(size);
  }
  return sizes;
}

// The files as they are, with LORD's writes made where the files stood
// at sizes: an append goes in at that size, before what the night wrote
// after it; an emptied file keeps only what the night wrote after it; a
// field's bytes lie over what is there.
Files WithLord(Files files, const LordKind& kind,
               const std::vector<long long>& sizes) {
  for (size_t i = 0; i < kind.writes.size(); ++i) {
    const LordWrite& w = kind.writes[i];
    std::string& bytes = files[w.file];
    const size_t at = static_cast<size_t>(std::max(0LL, sizes[i]));
    if (w.at == "end") {
      bytes.insert(std::min(at, bytes.size()), w.bytes);
    } else if (w.at == "empty") {
      bytes.erase(0, std::min(at, bytes.size()));
    } else {
      bytes.replace(std::stoul(w.at), w.bytes.size(), w.bytes);
    }
  }
  return files;
}

// How many of the current test's checks failed so far.
int FailedParts() {
  const testing::TestResult* result =
      testing::UnitTest::GetInstance()->current_test_info()->result();
  int failed = 0;
  for (int i = 0; i < result->total_part_count(); ++i) {
    failed += result->GetTestPartResult(i).failed() ? 1 : 0;
  }
  return failed;
}

}  // namespace

namespace {

// The first change a night makes to a file other than its journal: a
// stop there leaves the night committed, nothing of it applied.
int FirstChangeAfterCommit() {
  NightlyDirs d;
  MakeNight(d);
  ScopedTempDir scratch;
  EXPECT_EQ(
      RunNight(d, {{"VGL_CHANGE_LOG", scratch.File("changes")}}).exit_code, 0);
  std::istringstream in(ReadBytes(scratch.File("changes")));
  int k = 0;
  size_t size = 0;
  std::string op, path;
  while (in >> k >> op >> size >> path) {
    if (!path.ends_with("VIGILORN.JNL")) return k;
  }
  ADD_FAILURE() << "the night changed no file";
  return 0;
}

void StopAfterCommit(const NightlyDirs& d) {
  static const int k = FirstChangeAfterCommit();
  ASSERT_EQ(RunNightProcess(d, {{"VGL_FAULT", std::to_string(k) + ":kill"}})
                .exit_code,
            kKilledAtFault);
  ASSERT_TRUE(PathExists(d.System("VIGILORN.JNL")));
}

// The log without its entries that hold one of marks.
std::string WithoutEntries(const std::string& log,
                           const std::vector<std::string>& marks) {
  std::string sep;
  for (int i = 0; i < 33; ++i) sep += i % 2 == 0 ? '\x9d' : '-';
  sep = CenteredLine(sep);
  std::string kept;
  for (size_t at = 0; at < log.size();) {
    size_t end = log.find(sep, at);
    end = end == std::string::npos ? log.size() : end + sep.size();
    std::string entry = log.substr(at, end - at);
    bool marked = false;
    for (const std::string& mark : marks) {
      marked |= entry.find(mark) != std::string::npos;
    }
    if (!marked) kept += entry;
    at = end;
  }
  return kept;
}

// The files after a night and the next one: the text files as the night
// left them (with_lord), then what the next night added to them in next
// (from next_before on); the records as next holds them.
Files ThenNextNight(const Files& with_lord, const Files& next_before,
                    const Files& next) {
  Files want = next;
  for (auto& [name, bytes] : want) {
    if (!IsText(name) || with_lord.count(name) == 0 ||
        next_before.count(name) == 0) {
      continue;
    }
    bytes = with_lord.at(name) +
            bytes.substr(std::min(bytes.size(), next_before.at(name).size()));
  }
  return want;
}

std::string EntryOf(const std::string& list, int index) {
  return list.substr(static_cast<size_t>(index) * kWarnEntrySize,
                     kWarnEntrySize);
}

}  // namespace

namespace {

// An undisturbed night, LORD's writes made at its end, then the next night:
// the files before that next night and after it.
struct LordNights {
  Files next_before, next;
};

LordNights NextNightAfterLord(const LordKind& kind) {
  NightlyDirs after;
  MakeNight(after);
  EXPECT_EQ(RunNight(after).exit_code, 0);
  std::vector<long long> ends;
  for (const LordWrite& w : kind.writes) {
    ends.push_back(
        static_cast<long long>(ReadBytes(after.root.File(w.file)).size()));
  }
  for (const auto& [name, bytes] : WithLord(NightFiles(after), kind, ends)) {
    WriteBytes(after.root.File(name), bytes);
  }
  LordNights nights;
  nights.next_before = NightFiles(after);
  EXPECT_EQ(RunNight(after).exit_code, 0);
  nights.next = NightFiles(after);
  return nights;
}

}  // namespace

// LORD writes between any two of the night's changes (after the k-th, for
// every k): the night ends as an undisturbed one with LORD's bytes put in
// where the files stood when he wrote them, every message of the night
// that came after them behind them, nothing told; and the next night does
// what it does after an undisturbed night and LORD.
TEST(NightlyLiveLord, LordWritingAtEveryPointOfTheNightLosesNothing) {
  NightlyDirs reference;
  MakeNight(reference);
  ScopedTempDir scratch;
  const std::string count = scratch.File("count"), told = scratch.File("told");
  const ProgramResult undisturbed =
      RunNight(reference, {{"VGL_FAULT_COUNT", count}});
  ASSERT_EQ(undisturbed.exit_code, 0) << undisturbed.err;
  ASSERT_EQ(undisturbed.err, "");
  const Files night = NightFiles(reference);
  const int changes = std::atoi(ReadBytes(count).c_str());
  ASSERT_GT(changes, 10);
  int runs = 0;
  for (const LordKind& kind : kLordKinds) {
    SCOPED_TRACE(std::string("LORD writes ") + kind.what);
    const LordNights nights = NextNightAfterLord(kind);
    const int failed_before = FailedParts();

    for (int k = 1; k <= changes; ++k) {
      SCOPED_TRACE("after change " + std::to_string(k));
      NightlyDirs d;
      MakeNight(d);
      RemoveFile(told);
      ProgramResult r = RunNight(d, LordEnv(d, kind, k, told));
      ++runs;
      EXPECT_EQ(r.exit_code, 0) << r.err;
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.out, undisturbed.out);
      std::vector<long long> sizes = ToldSizes(ReadBytes(told), k);
      ASSERT_EQ(sizes.size(), kind.writes.size()) << "LORD did not write";
      const Files got = NightFiles(d);
      ExpectSameFiles(got, WithLord(night, kind, sizes));
      ProgramResult r2 = RunNight(d);
      ++runs;
      EXPECT_EQ(r2.exit_code, 0) << r2.err;
      EXPECT_EQ(r2.err, "");
      ExpectSameFiles(NightFiles(d), nights.next, got, nights.next_before);
      // The first point that fails tells it for this kind.
      if (FailedParts() > failed_before) break;
    }
  }
  std::cout << "LORD sweep: " << changes << " changes, "
            << std::size(kLordKinds) << " kinds of write, " << runs
            << " runs\n";
}

// The pairs a stop sweep tries: LORD after change k, for every k, the
// night stopped at a later change, first_applied or after: at each of the
// next three changes, and in the plain build every third change after
// them (the sanitized and emulated builds, several times slower, stop
// there only).
std::vector<std::pair<int, int>> LordAndStopPoints(int changes,
                                                   int first_applied) {
  std::vector<std::pair<int, int>> points;
  for (int k = 1; k < changes; ++k) {
    const int from = std::max(k + 1, first_applied);
    const int last = PlainBuild() ? changes : std::min(changes, from + 2);
    for (int stop = from; stop <= last; stop += stop < from + 3 ? 1 : 3) {
      points.push_back({k, stop});
    }
  }
  return points;
}

// A text file as pieces: what it held before the night, then each of the
// night's writes to it (a message), in turn.
struct Piece {
  std::string bytes;
  bool message = false;
};
using Pieces = std::map<std::string, std::vector<Piece>>;

// The pieces of the night's text files, from before (the files before it),
// night (after it) and changes (its VGL_CHANGE_LOG); root is where names
// are below, system the directory of names without one.
Pieces NightPieces(const Files& before, const Files& night,
                   const std::string& changes, const std::string& root) {
  Pieces pieces;
  std::map<std::string, size_t> at;
  for (const auto& [name, bytes] : night) {
    if (!IsText(name)) continue;
    std::string was = before.count(name) != 0 ? before.at(name) : "";
    at[name] = was.size();
    pieces[name].push_back({was, false});
  }
  std::istringstream in(changes);
  int k = 0;
  size_t size = 0;
  std::string op, path;
  while (in >> k >> op >> size >> path) {
    std::string name = path.rfind(root + "/", 0) == 0
                           ? path.substr(root.size() + 1)
                           : "vigilorn/" + path;
    if (op != "write" || pieces.count(name) == 0) continue;
    pieces[name].push_back({night.at(name).substr(at[name], size), true});
    at[name] += size;
  }
  for (const auto& [name, end] : at) {
    EXPECT_EQ(end, night.at(name).size()) << name << " is not its writes";
  }
  return pieces;
}

// LORD's writes laid into the pieces where the files stood at sizes (each
// at a piece's end), and the next night's growth behind them.
Pieces WithLordAndNext(Pieces pieces, const LordKind& kind,
                       const std::vector<long long>& sizes,
                       const LordNights& nights) {
  for (size_t i = 0; i < kind.writes.size(); ++i) {
    const LordWrite& w = kind.writes[i];
    if (pieces.count(w.file) == 0) continue;
    std::vector<Piece>& p = pieces[w.file];
    size_t end = 0, n = 0;
    while (n < p.size() && end < static_cast<size_t>(sizes[i])) {
      end += p[n++].bytes.size();
    }
    EXPECT_EQ(end, static_cast<size_t>(sizes[i])) << w.file;
    if (w.at == "end") {
      p.insert(p.begin() + static_cast<long>(n), Piece{w.bytes, false});
    } else {
      p.erase(p.begin(), p.begin() + static_cast<long>(n));
    }
  }
  for (auto& [name, p] : pieces) {
    const std::string& next = nights.next.at(name);
    p.push_back({next.substr(nights.next_before.at(name).size()), false});
  }
  return pieces;
}

// Whether got is the pieces from i on, some of the messages left out.
bool IsPiecesLess(const std::string& got, const std::vector<Piece>& pieces,
                  size_t i = 0, size_t at = 0) {
  if (i == pieces.size()) return at == got.size();
  const Piece& p = pieces[i];
  if (got.compare(at, p.bytes.size(), p.bytes) == 0 &&
      IsPiecesLess(got, pieces, i + 1, at + p.bytes.size())) {
    return true;
  }
  return p.message && IsPiecesLess(got, pieces, i + 1, at);
}

// One change of a night, as VGL_CHANGE_LOG tells it.
struct Change {
  int k = 0;
  std::string op;
  std::string name;  // below the root, or the system directory's "vigilorn/"
};

std::vector<Change> ReadChanges(const std::string& log,
                                const std::string& root) {
  std::vector<Change> changes;
  std::istringstream in(log);
  Change c;
  size_t size = 0;
  std::string path;
  while (in >> c.k >> c.op >> size >> path) {
    c.name = path.rfind(root + "/", 0) == 0 ? path.substr(root.size() + 1)
                                            : "vigilorn/" + path;
    changes.push_back(c);
  }
  return changes;
}

// What a kill may leave the rerun unable to tell when LORD emptied a file
// around the night's append of a message to it.
enum class Emptied {
  kApart,         // LORD emptied it well before or after the append
  kInsideAppend,  // between the append's look at the file (and its mark of
                  // where it writes) and its write: a race inside the
                  // append, beyond what the night can guard
  kCannotTell,    // after the write, and the night was killed before its
                  // next mark: whether the player read the message before
                  // LORD emptied his file, the files cannot tell
};

Emptied EmptiedAround(const LordKind& kind, int k, int stop,
                      const std::vector<Change>& changes) {
  for (const LordWrite& w : kind.writes) {
    if (w.at != "empty") continue;
    for (size_t i = 0; i < changes.size(); ++i) {
      if (changes[i].op != "write" || changes[i].name != w.file) continue;
      const int write = changes[i].k;
      int mark = write;
      for (size_t j = i + 1; j < changes.size(); ++j) {
        if (changes[j].name == "vigilorn/VIGILORN.JNL") {
          mark = changes[j].k;
          break;
        }
      }
      if (k == write - 1) return Emptied::kInsideAppend;
      if (k >= write && k < mark && stop <= mark) return Emptied::kCannotTell;
    }
  }
  return Emptied::kApart;
}

// LORD writes after the night's k-th change, then the night is killed at a
// later change, and the next nightly run finishes it. Where the files lie
// on a local file system, the files hold what the night and LORD's bytes
// would hold undisturbed (each message once, behind LORD's bytes where it
// came after them), then the next night's, and nothing is told missing;
// but LORD emptying a mail file around the append of a message to it may
// leave that message missing, named, never twice (EmptiedAround). On a
// network file system, whose server may lose what it was given while this
// machine runs on, the done marks are not believed and the files alone
// decide: no message is ever written twice, LORD's bytes are all kept, a
// message that is not there is named, and so is a penalty the files
// cannot show; the entries are exact.
void SweepLordAndStops(bool network) {
  NightlyDirs reference;
  MakeNight(reference);
  const Files before = NightFiles(reference);
  ScopedTempDir scratch;
  const std::string count = scratch.File("count"), told = scratch.File("told");
  const std::string changes_made = scratch.File("changes");
  ASSERT_EQ(RunNight(reference, {{"VGL_FAULT_COUNT", count},
                                 {"VGL_CHANGE_LOG", changes_made}})
                .exit_code,
            0);
  const Files night = NightFiles(reference);
  const std::string change_log = ReadBytes(changes_made);
  const Pieces pieces =
      NightPieces(before, night, change_log, reference.root.path());
  const std::vector<Change> night_changes =
      ReadChanges(change_log, reference.root.path());
  const int changes = std::atoi(ReadBytes(count).c_str());
  const int first_applied = FirstChangeAfterCommit();
  ASSERT_GT(first_applied, 0);
  const Env fs = network ? Env{{"VGL_FS_KIND", "network"}} : Env{};
  int runs = 0, told_missing = 0;
  for (const LordKind& kind : kLordKinds) {
    SCOPED_TRACE(std::string("LORD writes ") + kind.what);
    const LordNights nights = NextNightAfterLord(kind);
    const int failed_before = FailedParts();
    for (const auto& [k, stop] : LordAndStopPoints(changes, first_applied)) {
      SCOPED_TRACE("LORD after change " + std::to_string(k) +
                   ", killed at change " + std::to_string(stop));
      NightlyDirs d;
      MakeNight(d);
      RemoveFile(told);
      Env env = LordEnv(d, kind, k, told);
      env["VGL_FAULT"] = std::to_string(stop) + ":kill";
      for (const auto& [name, value] : fs) env[name] = value;
      ASSERT_EQ(RunNight(d, env).exit_code, kKilledAtFault);
      std::vector<long long> sizes = ToldSizes(ReadBytes(told), k);
      ASSERT_EQ(sizes.size(), kind.writes.size()) << "LORD did not write";
      ProgramResult rerun = RunNight(d, fs);
      runs += 2;
      EXPECT_EQ(rerun.exit_code, 0) << rerun.err;
      EXPECT_FALSE(PathExists(d.System("VIGILORN.JNL")));
      const Emptied emptied = EmptiedAround(kind, k, stop, night_changes);
      Files got = NightFiles(d);
      std::string& log = got["vigilorn/VIGILORN.LOG"];
      const Files want = ThenNextNight(WithLord(night, kind, sizes),
                                       nights.next_before, nights.next);
      if (!network && emptied == Emptied::kApart) {
        EXPECT_EQ(rerun.err.find("may be missing"), std::string::npos)
            << rerun.err;
        log = WithoutEntries(log, {"had stopped; this run finished it"});
        ExpectSameFiles(got, want);
      } else {
        log = WithoutEntries(
            log, {"had stopped; this run finished it", "may be missing"});
        const Pieces expected = WithLordAndNext(pieces, kind, sizes, nights);
        EXPECT_EQ(ExpectSameNames(got, want), "");
        for (const auto& [name, bytes] : want) {
          if (got.count(name) == 0 || got.at(name) == bytes) continue;
          if (emptied == Emptied::kInsideAppend &&
              name == kind.writes[0].file) {
            continue;  // the race inside the append: anything may stand
          }
          ++told_missing;
          if (IsText(name) && (network || name == kind.writes[0].file)) {
            EXPECT_TRUE(IsPiecesLess(got.at(name), expected.at(name)))
                << name << ": " << FirstDifference(got.at(name), bytes);
            EXPECT_NE(rerun.err.find("may be missing"), std::string::npos)
                << name << " lost a message untold: " << rerun.err;
          } else if (network && name == "lord/PLAYER.DAT") {
            EXPECT_NE(rerun.err.find("The penalty of player 1 (Pen Real)"),
                      std::string::npos)
                << FirstDifference(got.at(name), bytes) << rerun.err;
          } else {
            ADD_FAILURE() << name << ": "
                          << FirstDifference(got.at(name), bytes);
          }
        }
      }
      if (FailedParts() > failed_before) break;
    }
  }
  std::cout << "LORD and stop sweep"
            << (network ? " on a network file system" : "") << ": " << changes
            << " changes, " << runs << " runs, " << told_missing
            << " files told missing a message\n";
}

TEST(NightlyLiveLord, LordThenAStopThenTheRerunKeepsBothExactlyOnce) {
  SweepLordAndStops(false);
}

TEST(NightlyLiveLord, LordThenAStopOnANetworkFileSystemNeverWritesTwice) {
  SweepLordAndStops(true);
}

// Stopped, then the penalised player deletes his character and makes a new
// one in the same slot under the same RealName: the rerun leaves the new
// character as LORD made him and tells that the step was skipped; nothing
// of the penalty is applied or sent. The other steps are redone.
TEST(NightlyLiveRedo, ANewCharacterInTheSlotGetsNothingOfTheOldOnesStep) {
  NightlyDirs undisturbed;
  MakeNight(undisturbed);
  ASSERT_EQ(RunNightProcess(undisturbed).exit_code, 0);
  const Files night = NightFiles(undisturbed);
  NightlyDirs d;
  MakeNight(d);
  const Files before = NightFiles(d);
  StopAfterCommit(d);
  // What LORD starts a character with.
  PlayerRecord fresh = MakePlayer("Pen", "Pen Real", 1, 1, 51);
  PutInt16(fresh.Bytes, kStrength, 10);
  PutInt16(fresh.Bytes, kDefense, 1);
  PutInt16(fresh.Bytes, kWeaponNumber, 1);
  PutText(fresh.Bytes, kWeaponName, "Stick");
  PutInt16(fresh.Bytes, kArmourNumber, 1);
  PutText(fresh.Bytes, kArmourName, "Coat");
  PutInt32(fresh.Bytes, kMoney, 500);
  PutInt16(fresh.Bytes, kDragonKills, 0);
  PutRecordOf(d, kPenalised, fresh);
  ProgramResult rerun = RunNightProcess(d);
  EXPECT_EQ(rerun.exit_code, 0) << rerun.err;
  EXPECT_NE(rerun.err.find("player 1 (Pen Real)"), std::string::npos)
      << rerun.err;
  EXPECT_FALSE(PathExists(d.System("VIGILORN.JNL")));
  EXPECT_FALSE(PathExists(d.System("VIGILORN.BAD")));
  const Files got = NightFiles(d);
  const std::string& players = got.at("lord/PLAYER.DAT");
  const std::string& list = got.at("vigilorn/VIGILORN.DAT");
  EXPECT_TRUE(RecordOf(players, kPenalised).Bytes == fresh.Bytes)
      << FirstDifference(RecordBytes(RecordOf(players, kPenalised)),
                         RecordBytes(fresh));
  EXPECT_EQ(EntryOf(list, kPenalised),
            EntryOf(before.at("vigilorn/VIGILORN.DAT"), kPenalised));
  EXPECT_EQ(got.at("lord/Mail1.DAT"), kOldLetter);
  EXPECT_EQ(got.at("lord/LOGNOW.TXT"), before.at("lord/LOGNOW.TXT"));
  for (int other : {0, 2}) {
    EXPECT_TRUE(RecordOf(players, other).Bytes ==
                RecordOf(night.at("lord/PLAYER.DAT"), other).Bytes);
    EXPECT_EQ(EntryOf(list, other),
              EntryOf(night.at("vigilorn/VIGILORN.DAT"), other));
    const std::string mail = "lord/Mail" + std::to_string(other) + ".DAT";
    EXPECT_EQ(got.count(mail), night.count(mail));
    if (got.count(mail) != 0 && night.count(mail) != 0) {
      EXPECT_EQ(got.at(mail), night.at(mail));
    }
  }
}

// A night stopped and finished; nights later, in the same boot, its journal
// comes back from a backup. Every player has played since and the penalised
// one is strong again: none of its steps is applied again, none of its
// messages sent again, and the night after it is the one it would have
// been without the journal.
TEST(NightlyLiveRedo, AJournalRestoredNightsLaterIsNeverAppliedAgain) {
  auto play = [](const NightlyDirs& d, int16_t stamp) {
    std::string players = ReadBytes(d.Lord("PLAYER.DAT"));
    for (int i = 0; i < 3; ++i) {
      PlayerRecord r = RecordOf(players, i);
      PutInt16(r.Bytes, kPlayDayStamp, stamp);
      if (i == kPenalised) {
        PlayerRecord strong = Penalised();
        for (Int16Field f : {kStrength, kWeaponNumber, kArmourNumber}) {
          PutInt16(r.Bytes, f, GetInt16(strong.Bytes, f));
        }
        PutText(r.Bytes, kWeaponName, GetText(strong.Bytes, kWeaponName));
        PutText(r.Bytes, kArmourName, GetText(strong.Bytes, kArmourName));
      }
      players.replace(static_cast<size_t>(i) * kPlayerRecordSize,
                      kPlayerRecordSize, RecordBytes(r));
    }
    WriteBytes(d.Lord("PLAYER.DAT"), players);
  };
  NightlyDirs reference, d;
  MakeNight(reference);
  MakeNight(d);
  ASSERT_EQ(RunNightProcess(reference).exit_code, 0);
  StopAfterCommit(d);
  const std::string backup = ReadBytes(d.System("VIGILORN.JNL"));
  ASSERT_EQ(RunNightProcess(d).exit_code, 0);
  ASSERT_FALSE(PathExists(d.System("VIGILORN.JNL")));
  for (int16_t stamp : {51, 52, 53}) {
    play(reference, stamp);
    play(d, stamp);
    if (stamp == 53) WriteBytes(d.System("VIGILORN.JNL"), backup);
    ProgramResult r = RunNightProcess(d);
    ASSERT_EQ(RunNightProcess(reference).exit_code, 0);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    if (stamp == 53) {
      EXPECT_NE(r.err.find("player 1 (Pen Real)"), std::string::npos) << r.err;
    }
  }
  Files got = NightFiles(d), want = NightFiles(reference);
  // The log tells of the stop and of the journal; the rest is the same.
  got.erase("vigilorn/VIGILORN.LOG");
  want.erase("vigilorn/VIGILORN.LOG");
  ExpectSameFiles(got, want);
}

// Stopped, then one player deletes his character and LORD moves the
// records behind his up one: the same players in other places, no new
// game. Each step finds its player by his RealName.
TEST(NightlyLiveRedo, APlayerFileLordCompactedIsNoNewGame) {
  NightlyDirs undisturbed;
  MakeNight(undisturbed);
  ASSERT_EQ(RunNightProcess(undisturbed).exit_code, 0);
  const Files night = NightFiles(undisturbed);
  NightlyDirs d;
  MakeNight(d);
  StopAfterCommit(d);
  WriteBytes(d.Lord("PLAYER.DAT"),
             ReadBytes(d.Lord("PLAYER.DAT")).substr(kPlayerRecordSize));
  ProgramResult rerun = RunNightProcess(d);
  EXPECT_EQ(rerun.exit_code, 0) << rerun.err;
  EXPECT_EQ(rerun.err.find("new game"), std::string::npos) << rerun.err;
  EXPECT_FALSE(PathExists(d.System("VIGILORN.BAD")));
  EXPECT_FALSE(PathExists(d.System("VIGILORN.JNL")));
  const std::string players = ReadBytes(d.Lord("PLAYER.DAT"));
  const std::string& planned = night.at("lord/PLAYER.DAT");
  ASSERT_EQ(players.size(), 2u * kPlayerRecordSize);
  EXPECT_TRUE(RecordOf(players, 0).Bytes == RecordOf(planned, 1).Bytes)
      << FirstDifference(RecordBytes(RecordOf(players, 0)),
                         RecordBytes(RecordOf(planned, 1)));
  EXPECT_TRUE(RecordOf(players, 1).Bytes == RecordOf(planned, 2).Bytes);
  const std::string list = ReadBytes(d.System("VIGILORN.DAT"));
  for (int entry : {1, 2}) {
    EXPECT_EQ(EntryOf(list, entry),
              EntryOf(night.at("vigilorn/VIGILORN.DAT"), entry));
  }
  EXPECT_EQ(ReadBytes(d.Lord("LOGNOW.TXT")), night.at("lord/LOGNOW.TXT"));
}

// Every write to the penalised player's mail fails on two nights running,
// LORD adding a letter to it and the player playing before each next
// night: each of the three nights' messages to him is written once, in
// the end, behind LORD's letters, and a fourth night writes none again.
TEST(NightlyLiveRedo, AMessageThatFailsNightAfterNightIsWrittenOnceAtLast) {
  const std::string letters[] = {DosLines({"`2A letter from Bob"}),
                                 DosLines({"`2A letter from Cy"})};
  auto between = [&](const NightlyDirs& d, int night) {
    WriteBytes(d.Lord("Mail1.DAT"),
               ReadBytes(d.Lord("Mail1.DAT")) + letters[night - 2]);
    PlayerRecord pen = RecordOf(ReadBytes(d.Lord("PLAYER.DAT")), kPenalised);
    PutInt16(pen.Bytes, kPlayDayStamp, static_cast<int16_t>(49 + night));
    PutRecordOf(d, kPenalised, pen);
  };
  NightlyDirs reference, d;
  MakeNight(reference);
  MakeNight(d);
  // What each night sends him when nothing fails.
  std::vector<std::string> sent;
  std::string mail = kOldLetter;
  for (int night = 1; night <= 3; ++night) {
    if (night > 1) {
      between(reference, night);
      mail += letters[night - 2];
    }
    ASSERT_EQ(RunNightProcess(reference).exit_code, 0);
    const std::string now = ReadBytes(reference.Lord("Mail1.DAT"));
    ASSERT_EQ(now.rfind(mail, 0), 0u);
    sent.push_back(now.substr(mail.size()));
    ASSERT_NE(sent.back(), "") << "night " << night;
    mail = now;
  }
  std::string lords = kOldLetter;
  for (int night = 1; night <= 3; ++night) {
    SCOPED_TRACE("night " + std::to_string(night));
    if (night > 1) {
      between(d, night);
      lords += letters[night - 2];
    }
    Env env;
    if (night < 3) env["VGL_FAIL_FILE"] = "Mail1.DAT";
    ProgramResult r = RunNightProcess(d, env);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    if (night < 3) {
      EXPECT_NE(r.err.find("Mail1.DAT"), std::string::npos) << r.err;
      EXPECT_EQ(ReadBytes(d.Lord("Mail1.DAT")), lords);
    }
  }
  const std::string all = lords + sent[0] + sent[1] + sent[2];
  EXPECT_TRUE(ReadBytes(d.Lord("Mail1.DAT")) == all)
      << FirstDifference(ReadBytes(d.Lord("Mail1.DAT")), all);
  for (const char* file :
       {"lord/PLAYER.DAT", "vigilorn/VIGILORN.DAT", "lord/LOGNOW.TXT"}) {
    EXPECT_TRUE(ReadBytes(d.root.File(file)) ==
                ReadBytes(reference.root.File(file)))
        << file;
  }
  ASSERT_EQ(RunNightProcess(d).exit_code, 0);
  EXPECT_EQ(ReadBytes(d.Lord("Mail1.DAT")), all);
  // Nothing waits any more.
  EXPECT_EQ(
      Listing(d.system),
      (std::vector<std::string>{"CONFIG.DAT", "VIGILORN.DAT", "VIGILORN.LOG"}));
}
