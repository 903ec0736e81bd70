// The dry run's tally of the night's plan, and its summary.
#include "nightly/dry_run.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

#include "lib/console.h"
#include "lib/numbers.h"
#include "lib/player_record.h"
#include "lib/record_fields.h"
#include "lib/text.h"
#include "nightly/nightly_state.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/terminal.h"

namespace {

// A field of a record, by the name the record's header gives it.
struct ShownField {
  const char* Name;
  int Offset;
  int Width;  // bytes of an integer; 0 for a text
  // Only a text uses it: ValueOf passes it on to GetText when Width is 0. The integer overloads of
  // Shown leave it at 0.
  int Capacity = 0;
};

// The overloads take the width from the field's own type, so the table below cannot give a width
// that disagrees with the declaration. Shown("DaysLeft", kDaysLeft) yields offset 256 and width 2,
// while Shown("Name", kWarnName) yields width 0 and capacity 255.
constexpr ShownField Shown(const char* name, TextField f) {
  return {name, f.Offset, 0, f.Capacity};
}
constexpr ShownField Shown(const char* name, Int8Field f) {
  return {name, f.Offset, 1};
}
constexpr ShownField Shown(const char* name, Int16Field f) {
  return {name, f.Offset, 2};
}
constexpr ShownField Shown(const char* name, Int32Field f) {
  return {name, f.Offset, 4};
}

// LORD's record as its layout names it, in the order the fields lie.
template <size_t N>
constexpr std::array<ShownField, N> ShownLayout(
    const LayoutField (&layout)[N]) {
  std::array<ShownField, N> shown{};
  for (size_t i = 0; i < N; ++i) {
    const LayoutField& f = layout[i];
    // A capacity other than 0 marks a text, which gets width 0 so that ValueOf takes its default
    // branch. For an integer the size becomes the width, and ValueOf reads 1, 2 and 4 as numbers.
    shown[i] = {f.Name, f.Offset, f.Capacity != 0 ? 0 : f.Size, f.Capacity};
  }
  return shown;
}
constexpr auto kPlayerFields = ShownLayout(kPlayerLayout);

// ShowRecord goes through this table from top to bottom, so its order is the order of the lines
// under an entry. A field left out here would change without the summary telling it.
constexpr ShownField kEntryFields[] = {
    Shown("Name", kWarnName),
    Shown("DaysLeft", kDaysLeft),
    Shown("LastDayStamp", kLastDayStamp),
    Shown("TriedDragon", kTriedDragon),
    Shown("GraceGiven", kGraceGiven),
    Shown("RealName", kWarnRealName),
};

// A field's value as the summary shows it: a number, or a text in double
// quotes with its control characters as "?".
std::string ValueOf(std::span<const uint8_t> record, const ShownField& f) {
  switch (f.Width) {
    case 1:
      return IntToStr(GetInt8(record, Int8Field{f.Offset}));
    case 2:
      return IntToStr(GetInt16(record, Int16Field{f.Offset}));
    case 4:
      return IntToStr(GetInt32(record, Int32Field{f.Offset}));
    default:
      return "\"" +
             ControlsAsQuestionMarks(
                 GetText(record, TextField{f.Offset, f.Capacity})) +
             "\"";
  }
}

// A mail file's player: the number in its name ("MAIL12.DAT").
long MailNumber(const std::string& dos_name) {
  // Starting behind the last separator keeps digits in a directory name out: "C:\LORD2\Mail12.DAT"
  // gives 12, not 2. Without a separator find_last_of returns npos, and npos + 1 wraps to 0, the
  // start of the name.
  size_t at = dos_name.find_last_of("\\/:") + 1;
  while (at < dos_name.size() &&
         !std::isdigit(static_cast<uint8_t>(dos_name[at])))
    ++at;
  // The digits end at the first other character, here the dot before the extension. A name without
  // digits leaves 0.
  long n = 0;
  for (;
       at < dos_name.size() && std::isdigit(static_cast<uint8_t>(dos_name[at]));
       ++at) {
    n = n * 10 + (dos_name[at] - '0');
  }
  return n;
}

// Finds the file's tally by its absolute host path, or makes one at first sight. The reference
// points into tally.Files, where a later push_back can move the elements, so use it before the
// next call and do not keep it.
FileTally& TallyFor(DryRunTally& tally, TalliedFile kind,
                    const std::string& dos_name) {
  std::string path = AbsoluteHostPath(dos_name);
  for (FileTally& t : tally.Files) {
    if (t.Path == path) return t;
  }
  FileTally t;
  t.Kind = kind;
  t.Number = kind == TalliedFile::kMail ? MailNumber(dos_name) : 0;
  t.Path = path;
  int probe = FileProbe(dos_name);
  // Only the two answers that mean "missing" count as a file the run would make. Another error
  // says nothing of the kind, so Made stays false.
  t.Made = probe == kDosFileNotFound || probe == kDosPathNotFound;
  tally.Files.push_back(t);
  return tally.Files.back();
}

// Keeps the record's first state (as on disk, or as the run made it) and
// its latest.
void TallyRecord(DryRunTally& tally, TalliedFile kind,
                 const std::string& dos_name, long index,
                 std::span<const uint8_t> before,
                 std::span<const uint8_t> after, bool added, int player,
                 const std::string& player_name) {
  FileTally& t = TallyFor(tally, kind, dos_name);
  // try_emplace leaves a record that is already there alone, so Before is set once while After is
  // replaced at each call. If a stopped run takes DaysLeft from 3 to 2 and tonight's step takes it
  // from 2 to 1, the summary shows one change, 3 -> 1.
  auto [at, is_new] = t.Records.try_emplace(index);
  RecordTally& r = at->second;
  if (is_new) {
    r.Before.assign(before.begin(), before.end());
    r.Added = added;
    r.PlayerIndex = player;
    r.PlayerName = player_name;
  }
  r.After.assign(after.begin(), after.end());
}

std::string Counted(int n, const char* one, const char* many) {
  return IntToStr(n) + " " + (n == 1 ? one : many);
}

// A record's lines: which it is (what: "entry 3, "; a player's record is
// his own index), whose, then each field that changes, old and new
// (a new entry: each field with its value).
void ShowRecord(const std::string& what, const RecordTally& r,
                std::span<const ShownField> fields) {
  ColorWriteLn("    " + what + "player " + IntToStr(r.PlayerIndex) + ", " +
                   ControlsAsQuestionMarks(r.PlayerName) +
                   (r.Added ? ", added:" : ":"),
               15);
  for (const ShownField& f : fields) {
    std::string after = ValueOf(r.After, f);
    // An added entry has no old state worth comparing, so each field is shown, even one that is
    // zero or empty.
    if (r.Added) {
      ColorWriteLn("      " + std::string(f.Name) + ": " + after, 15);
      continue;
    }
    std::string before = ValueOf(r.Before, f);
    // The values are compared as they are shown, not byte by byte, so bytes that belong to no
    // field in the table give no line.
    if (before != after) {
      ColorWriteLn(
          "      " + std::string(f.Name) + ": " + before + " -> " + after, 15);
    }
  }
}

}  // namespace

void ShowStoppedRunPlan(DryRunTally& tally,
                        const std::vector<StoppedStep>& plans) {
  // The plans must be in the tally before the list and the player file are read: both overlay
  // functions and TallyStoppedRunEntry work from tally.Plans and do nothing while it is empty.
  tally.Plans = plans;
  ColorWriteLn("A stopped run left work to finish; finishing it would write:",
               12);
  for (const StoppedStep& step : plans) {
    std::string line = "  " + AbsoluteHostPath(kWarnFileName) + ": ";
    // A skipped step gives one line with its reason, and its write flags are not looked at here.
    if (step.Skipped) {
      ColorWriteLn(line + "nothing for player " + IntToStr(step.PlayerIndex) +
                       ": " + step.Why,
                   12);
      continue;
    }
    if (step.EntryWrite) {
      ColorWriteLn(
          line + "entry " + IntToStr(step.EntryIndex) + " as the step left it",
          12);
    }
    if (step.PlayerWrite) {
      ColorWriteLn("  " + step.PlayerPath + ": the record of player " +
                       IntToStr(step.PlayerIndex),
                   12);
    }
  }
}

void LayStoppedRunOverList(const DryRunTally& tally,
                           std::map<long, WarnEntry>& entries) {
  for (const StoppedStep& step : tally.Plans) {
    // Steps are laid in plan order, so when two of them write one entry the later one stands.
    if (step.EntryWrite) entries[step.EntryIndex] = step.EntryAfter;
  }
}

void LayStoppedRunOverPlayers(DryRunTally& tally, std::span<uint8_t> records,
                              long first) {
  // The division drops a trailing fragment, so only whole records are overlaid.
  long count = static_cast<long>(records.size() / kPlayerRecordSize);
  for (const StoppedStep& step : tally.Plans) {
    if (!step.PlayerWrite) continue;
    // Turns the player's index into a place in this block: with first 100, player 103 is record 3.
    // A player outside the block is passed over, since the block may be only part of the file.
    long at = step.PlayerIndex - first;
    if (at < 0 || at >= count) continue;
    const auto& after = step.PlayerAfter.Bytes;
    auto record = records.subspan(static_cast<size_t>(at) * kPlayerRecordSize,
                                  kPlayerRecordSize);
    // The tally must come before the copy below, because record still holds the old state here and
    // would otherwise be overwritten. A record that already equals the finished one is not
    // tallied.
    if (!std::equal(after.begin(), after.end(), record.begin())) {
      TallyRecord(tally, TalliedFile::kPlayers, tally.PlayerFile,
                  step.PlayerIndex, record, after, false, step.PlayerIndex,
                  GetText(record, kPlayerName));
    }
    std::copy(after.begin(), after.end(), record.begin());
  }
}

void TallyStoppedRunEntry(DryRunTally& tally, long index, const WarnEntry& was,
                          bool added) {
  // The last step of the entry leaves it, as in LayStoppedRunOverList.
  const StoppedStep* last = nullptr;
  // The loop runs to the end instead of stopping at the first match, since a later step can write
  // the same entry again.
  for (const StoppedStep& step : tally.Plans) {
    if (step.EntryWrite && step.EntryIndex == index) last = &step;
  }
  if (last == nullptr || last->EntryAfter.Bytes == was.Bytes) return;
  TallyRecord(tally, TalliedFile::kList, kWarnFileName, index, was.Bytes,
              last->EntryAfter.Bytes, added, last->PlayerIndex,
              last->PlayerName);
}

void TallyStep(DryRunTally& tally, const PlayerInHand& hand,
               bool player_changed, bool added) {
  // The name comes from the record as it was before the step, so the summary calls the player what
  // the file called him even if the step alters the record.
  std::string name = GetText(hand.PlayerBefore.Bytes, kPlayerName);
  tally.Players.try_emplace(hand.PlayerIndex,
                            "player " + IntToStr(hand.PlayerIndex) + ", " +
                                ControlsAsQuestionMarks(name));
  if (player_changed) {
    TallyRecord(tally, TalliedFile::kPlayers, tally.PlayerFile,
                hand.PlayerIndex, hand.PlayerBefore.Bytes, hand.Player.Bytes,
                false, hand.PlayerIndex,
                GetText(hand.PlayerBefore.Bytes, kPlayerName));
  }
  // The entry is tallied whether or not it changed; ShowDryRunSummary passes over a record whose
  // bytes end as they began.
  TallyRecord(tally, TalliedFile::kList, kWarnFileName, hand.EntryIndex,
              hand.EntryBefore.Bytes, hand.Entry.Bytes, added, hand.PlayerIndex,
              GetText(hand.PlayerBefore.Bytes, kPlayerName));
}

void TallyText(DryRunTally& tally, const std::string& dos_name) {
  // Upper case makes the comparison independent of how the caller spells the name:
  // "C:\LORD\lognow.txt" becomes LOGNOW.TXT and counts as news. Whatever is neither of the two
  // known names counts as mail.
  std::string name =
      UpperCase(dos_name.substr(dos_name.find_last_of("\\/:") + 1));
  TalliedFile kind = name == "LOGNOW.TXT"     ? TalliedFile::kNews
                     : name == "VIGILORN.LOG" ? TalliedFile::kLog
                                              : TalliedFile::kMail;
  TallyFor(tally, kind, dos_name).Added++;
}

void ShowDryRunSummary(const DryRunTally& tally) {
  ConEndLine();
  ColorWriteLn("Dry run: nothing was written. A real run would change:", 15);
  if (tally.Files.empty()) ColorWriteLn("  nothing", 15);
  // Pointers are sorted, so the tally itself stays const and in the order in which files were
  // first touched.
  std::vector<const FileTally*> files;
  for (const FileTally& t : tally.Files) files.push_back(&t);
  std::stable_sort(files.begin(), files.end(),
                   [](const FileTally* a, const FileTally* b) {
                     // Kind compares in the order of the enum, which is thus the order of the
                     // summary. Within the mail files the number decides, so player 2 comes before
                     // player 10, which a comparison of names would reverse.
                     if (a->Kind != b->Kind) return a->Kind < b->Kind;
                     return a->Number < b->Number;
                   });
  for (const FileTally* t : files) {
    std::string line = "  " + t->Path + ":";
    if (t->Kind == TalliedFile::kPlayers || t->Kind == TalliedFile::kList) {
      ColorWriteLn(line + (t->Made ? " made" : ""), 15);
      for (const auto& [index, record] : t->Records) {
        // A record can be changed and then changed back, by a stopped run's step and tonight's.
        // Only the net result counts, except that an added entry is shown regardless.
        if (!record.Added && record.Before == record.After) continue;
        if (t->Kind == TalliedFile::kPlayers) {
          ShowRecord("", record, kPlayerFields);
        } else {
          ShowRecord("entry " + IntToStr(static_cast<int32_t>(index)) + ", ",
                     record, kEntryFields);
        }
      }
      continue;
    }
    // For a new mail file with two messages this adds " made, 2 messages added" to the path.
    line += std::string(t->Made ? " made," : "") + " " +
            (t->Kind == TalliedFile::kMail
                 ? Counted(t->Added, "message", "messages")
             : t->Kind == TalliedFile::kNews
                 ? Counted(t->Added, "story", "stories")
                 : Counted(t->Added, "entry", "entries")) +
            " added";
    // A mail file's player: one processed tonight, or a stopped run's,
    // whom its step names.
    std::string whose;
    // Number is 0 for files other than mail, so without the test of Kind the news or the log could
    // be given to a player with index 0.
    if (auto player = tally.Players.find(t->Number);
        t->Kind == TalliedFile::kMail && player != tally.Players.end()) {
      whose = player->second;
    }
    for (const StoppedStep& step : tally.Plans) {
      // A name found among tonight's players goes first, and the first matching step ends the
      // search, since whose is then no longer empty.
      if (whose.empty() && t->Kind == TalliedFile::kMail &&
          step.PlayerIndex == t->Number) {
        whose = "player " + IntToStr(step.PlayerIndex) + ", " +
                ControlsAsQuestionMarks(step.PlayerName);
      }
    }
    if (!whose.empty()) line += ", for " + whose;
    ColorWriteLn(line, 15);
  }
}
