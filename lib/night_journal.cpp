// The nightly run's journal: encoding, decoding, and finishing the steps of
// a run that stopped.
#include "lib/night_journal.h"

#include <algorithm>
#include <cstring>

#include "platform/errors.h"

namespace {

// The decoder tells a step from a done mark by these four bytes at the same position, so the two
// must differ.
constexpr char kMagic[4] = {'V', 'J', 'S', '1'};
constexpr char kDoneMagic[4] = {'V', 'J', 'D', '1'};
constexpr size_t kDoneBytes = 8;
// With a 518-byte entry this is 4 + 4 + 4 + 518 + 4 + 2 = 536, the offset where the path starts.
// Adding the four checksum bytes gives 540, the least length DecodeJournal accepts for a step.
constexpr size_t kFixedBytes =
    4 + 4 + 4 + kWarnEntrySize + 4 + 2;  // to the path

// Writes the low byte first whatever the host's own order: 0x0218 in two bytes becomes 0x18, 0x02.
// Bits above the given width are dropped. Callers cast signed numbers to uint32_t, so -1 is stored
// as four 0xFF bytes.
void PutLe(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
}

// Starts at the highest byte and shifts down to the lowest, undoing PutLe. It checks no bounds:
// the caller must know that at + bytes lies within the input.
uint64_t GetLe(const std::string& in, size_t at, int bytes) {
  uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) {
    // The cast to uint8_t keeps a byte of 0x80 or more from being sign-extended, which would set
    // every higher bit of the value.
    value =
        (value << 8) | static_cast<uint8_t>(in[at + static_cast<size_t>(i)]);
  }
  return value;
}

// Relies on unsigned 32-bit wraparound in the multiplication. The old and the new journal both use
// it, so changing it would make journals already on disk fail their checksums.
uint32_t Fnv1a(const char* data, size_t size) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < size; ++i) {
    hash ^= static_cast<uint8_t>(data[i]);
    hash *= 16777619u;
  }
  return hash;
}

void CheckJournalIo(int error, const char* file) {
  CheckIo(error, kOldJournalFinish, file);
}

// Whether every byte of the record on disk is the run's: as the step found
// it or as the step leaves it. A write of the step that was cut short leaves
// a mix of the two; anything else is LORD's.
bool PlayerRecordIsOurs(const PlayerRecord& disk, const JournalStep& step) {
  // A byte the step does not change must match exactly; one it changes may have either value. With
  // 5 before and 9 after, a 5 or a 9 on disk passes and a 7 does not.
  for (int i = 0; i < kPlayerRecordSize; ++i) {
    if (disk.Bytes[i] != step.PlayerBefore.Bytes[i] &&
        disk.Bytes[i] != step.PlayerAfter.Bytes[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

// The length is patched in before the checksum is taken, because the checksum covers it. The order
// of the fields must stay in step with the offsets in DecodeJournal.
std::string EncodeJournalStep(const JournalStep& step) {
  auto append = [](std::string& out, const auto& record) {
    out.append(reinterpret_cast<const char*>(record.Bytes.data()),
               record.Bytes.size());
  };
  std::string out(kMagic, sizeof kMagic);
  PutLe(out, 0, 4);  // the length, filled in below
  PutLe(out, static_cast<uint32_t>(step.EntryIndex), 4);
  append(out, step.EntryAfter);
  PutLe(out, static_cast<uint32_t>(step.PlayerIndex), 4);
  PutLe(out, step.PlayerPath.size(), 2);
  out.append(step.PlayerPath);
  // The decoder makes the same test on PlayerIndex to know whether the three images follow, so
  // both places must change together.
  if (step.PlayerIndex >= 0) {
    append(out, step.EntryBefore);
    append(out, step.PlayerBefore);
    append(out, step.PlayerAfter);
  }
  // The 4 is the checksum still to come. A 20-byte path without player images gives 536 + 20 + 4 =
  // 560; with the images, 990 bytes more, 1550.
  uint32_t length = static_cast<uint32_t>(out.size() + 4);
  std::string length_bytes;
  PutLe(length_bytes, length, 4);
  out.replace(4, 4, length_bytes);
  PutLe(out, Fnv1a(out.data(), out.size()), 4);
  return out;
}

// Walks steps and done marks from the front and stops at the first thing that does not hold,
// keeping the steps before it. Nothing behind a bad step is looked for, since only a sound length
// tells where the next one starts.
std::vector<JournalStep> DecodeJournal(const std::string& bytes) {
  auto take = [](const std::string& s, size_t at, auto& record) {
    std::memcpy(record.Bytes.data(), s.data() + at, record.Bytes.size());
  };
  std::vector<JournalStep> steps;
  size_t at = 0;
  // Each advance is checked against what is left, so at never passes the end and the subtraction
  // cannot wrap. Fewer than eight bytes can hold neither a mark nor a step.
  while (bytes.size() - at >= kDoneBytes) {
    if (std::memcmp(bytes.data() + at, kDoneMagic, sizeof kDoneMagic) == 0) {
      // A mark counts only for the step right before it; one with another entry number is stepped
      // over and changes nothing.
      if (!steps.empty() && static_cast<int32_t>(GetLe(bytes, at + 4, 4)) ==
                                steps.back().EntryIndex) {
        steps.back().Done = true;
      }
      at += kDoneBytes;
      continue;
    }
    if (bytes.size() - at < kFixedBytes + 4) break;
    if (std::memcmp(bytes.data() + at, kMagic, sizeof kMagic) != 0) break;
    size_t length = GetLe(bytes, at + 4, 4);
    // Must come before the checksum: a length below 4 would make length - 4 wrap, and one too
    // large would read past the end.
    if (length < kFixedBytes + 4 || length > bytes.size() - at) break;
    if (Fnv1a(bytes.data() + at, length - 4) !=
        GetLe(bytes, at + length - 4, 4)) {
      break;
    }
    // Cutting the step out lets the offsets below count from its own start, as in the layout.
    std::string s = bytes.substr(at, length);
    JournalStep step;
    step.EntryIndex = static_cast<int32_t>(GetLe(s, 8, 4));
    take(s, 12, step.EntryAfter);
    step.PlayerIndex = static_cast<int32_t>(GetLe(s, 12 + kWarnEntrySize, 4));
    size_t path = GetLe(s, 16 + kWarnEntrySize, 2);
    size_t p = kFixedBytes;
    // Either 518 + 2 * 236 = 990 bytes of images or none.
    size_t images =
        step.PlayerIndex >= 0 ? kWarnEntrySize + 2 * kPlayerRecordSize : 0;
    // The checksum holds, so the lengths inside must agree with the step's.
    if (step.EntryIndex < 0 || p + path + images + 4 != length) break;
    step.PlayerPath = s.substr(p, path);
    p += path;
    if (step.PlayerIndex >= 0) {
      take(s, p, step.EntryBefore);
      take(s, p + kWarnEntrySize, step.PlayerBefore);
      take(s, p + kWarnEntrySize + kPlayerRecordSize, step.PlayerAfter);
    }
    // Only the last step can therefore come back with Done still false.
    if (!steps.empty()) steps.back().Done = true;
    steps.push_back(std::move(step));
    at += length;
  }
  return steps;
}

// Only the two not-found errors mean there is no journal. Any other error goes to CheckJournalIo,
// so a journal that cannot be reached is not taken for a missing one.
bool StoppedRunLeftWork() {
  int probe = FileProbe(kJournalFileName);
  if (probe == kDosFileNotFound || probe == kDosPathNotFound) return false;
  CheckJournalIo(probe, kJournalFileName);
  return true;
}

// Compares each step's player record on disk with the two images in the journal and picks what to
// do. It only reads, which lets LayPendingJournalOverList use the same decisions as
// FinishStoppedRun.
std::vector<StepPlan> PlanStoppedRun() {
  std::vector<StepPlan> plans;
  if (!StoppedRunLeftWork()) return plans;
  std::string bytes;
  CheckJournalIo(FileReadAll(kJournalFileName, bytes), kJournalFileName);
  for (JournalStep& step : DecodeJournal(bytes)) {
    StepPlan plan;
    plan.Step = std::move(step);
    // A step without a player record keeps the defaults: forward, with no player write.
    if (plan.Step.PlayerIndex >= 0) {
      RecordFile players;
      CheckJournalIo(RecOpen(players, plan.Step.PlayerPath, kPlayerRecordSize,
                             RecordMode::kReadOnly),
                     "PLAYER.DAT");
      PlayerRecord disk;
      CheckJournalIo(RecSeek(players, plan.Step.PlayerIndex), "PLAYER.DAT");
      CheckJournalIo(RecRead(players, disk.Bytes.data()), "PLAYER.DAT");
      RecClose(players);
      if (PlayerRecordIsOurs(disk, plan.Step)) {
        // When the disk already holds the after image, only the entry is left to write.
        plan.PlayerWrite = disk.Bytes != plan.Step.PlayerAfter.Bytes;
      } else if (!plan.Step.Done) {
        // LORD wrote the record after a step whose own write may never have
        // happened: the step is taken again, on LORD's record.
        plan.Finish = StepFinish::kBack;
      }
      // A whole step's record was there for LORD to read: what LORD wrote
      // holds the step already.
    }
    plans.push_back(std::move(plan));
  }
  return plans;
}

// Carries out the plans, then syncs, then deletes the journal. Until the delete, a stop leaves the
// journal in place and the next call plans from it again.
void FinishStoppedRun() {
  if (!StoppedRunLeftWork()) return;
  // All plans are made before the first write, so they judge the records as the stopped run and
  // LORD left them.
  std::vector<StepPlan> plans = PlanStoppedRun();
  RecordFile list;
  bool list_open = false;
  for (const StepPlan& plan : plans) {
    const JournalStep& step = plan.Step;
    // The list is opened at the first step. A journal without a whole step neither opens nor
    // creates it and goes straight to the delete.
    if (!list_open) {
      int error =
          RecOpen(list, kWarnFileName, kWarnEntrySize, RecordMode::kReadWrite);
      // Only a missing list is created; any other error must not lead to kCreate on a list that
      // exists.
      if (error == kDosFileNotFound) {
        error =
            RecOpen(list, kWarnFileName, kWarnEntrySize, RecordMode::kCreate);
      }
      CheckJournalIo(error, kWarnFileName);
      list_open = true;
    }
    if (plan.Finish == StepFinish::kForward) {
      if (plan.PlayerWrite) {
        RecordFile players;
        CheckJournalIo(RecOpen(players, step.PlayerPath, kPlayerRecordSize,
                               RecordMode::kReadWrite),
                       "PLAYER.DAT");
        CheckJournalIo(RecSeek(players, step.PlayerIndex), "PLAYER.DAT");
        CheckJournalIo(RecWrite(players, step.PlayerAfter.Bytes.data()),
                       "PLAYER.DAT");
        // The player record is synced before its entry is written, so the entry never gets ahead
        // of it on disk.
        CheckJournalIo(RecSync(players), "PLAYER.DAT");
        CheckJournalIo(RecClose(players), "PLAYER.DAT");
      }
      CheckJournalIo(RecSeek(list, step.EntryIndex), kWarnFileName);
      CheckJournalIo(RecWrite(list, step.EntryAfter.Bytes.data()),
                     kWarnFileName);
    } else {
      // Going back touches the entry alone; the player record stays as LORD wrote it.
      CheckJournalIo(RecSeek(list, step.EntryIndex), kWarnFileName);
      CheckJournalIo(RecWrite(list, step.EntryBefore.Bytes.data()),
                     kWarnFileName);
    }
  }
  if (list_open) {
    // One sync covers the entries of all steps, and it has to come before the journal is deleted.
    CheckJournalIo(RecSync(list), kWarnFileName);
    CheckJournalIo(RecClose(list), kWarnFileName);
  }
  CheckJournalIo(FileDelete(kJournalFileName), kJournalFileName);
}

// ---- The redo log.

namespace {

constexpr char kNightMagic[4] = {'V', 'J', 'N', '2'};
constexpr size_t kNightHead = 9;  // magic, kind, length
// Head and checksum with no fields: 9 + 4 = 13 bytes.
constexpr size_t kNightMinimum = kNightHead + 4;

// Cuts the text to what its length field can express, so length and text always agree: 300 bytes
// behind a one-byte length are stored as 255. Any width other than 1 is capped at 65535.
void PutString(std::string& out, std::string_view text, int length_bytes) {
  size_t max = length_bytes == 1 ? 255 : 65535;
  size_t size = std::min(text.size(), max);
  PutLe(out, size, length_bytes);
  out.append(text.substr(0, size));
}

template <typename Record>
void PutRecord(std::string& out, const Record& record) {
  out.append(reinterpret_cast<const char*>(record.Bytes.data()),
             record.Bytes.size());
}

// Wraps finished fields into a record. The length counts everything, so a mark with 4 field bytes
// says 17. The checksum is taken last and covers the magic, kind and length too.
std::string Sealed(NightRecordKind kind, const std::string& fields) {
  std::string out(kNightMagic, sizeof kNightMagic);
  out.push_back(static_cast<char>(kind));
  PutLe(out, kNightMinimum + fields.size(), 4);
  out += fields;
  PutLe(out, Fnv1a(out.data(), out.size()), 4);
  return out;
}

// Takes fields from a record's bytes, failing on any that run past its end.
struct FieldReader {
  // Held by reference, so the string must outlive the reader.
  const std::string& s;
  size_t at;
  // Where the checksum starts, so that no field can take bytes from it.
  size_t end;
  // Once false it stays false and later reads give zero or empty values. A caller can thus read
  // all the fields in a row and test once at the end.
  bool ok = true;
  uint64_t Le(int bytes) {
    // at never exceeds end, so the subtraction cannot wrap.
    if (!ok || end - at < static_cast<size_t>(bytes)) {
      ok = false;
      return 0;
    }
    uint64_t value = GetLe(s, at, bytes);
    at += static_cast<size_t>(bytes);
    return value;
  }
  std::string Text(int length_bytes) {
    size_t size = Le(length_bytes);
    if (!ok || end - at < size) {
      ok = false;
      return "";
    }
    std::string text = s.substr(at, size);
    at += size;
    return text;
  }
  // Leaves the record as it was when too few bytes remain.
  template <typename Record>
  void Take(Record& record) {
    if (!ok || end - at < record.Bytes.size()) {
      ok = false;
      return;
    }
    std::memcpy(record.Bytes.data(), s.data() + at, record.Bytes.size());
    at += record.Bytes.size();
  }
};

// The fields of LORD's record that the run may assign, in layout order.
constexpr AssignedField kPlayerFields[] = {
    {72, 2},  {78, 2},  {80, 2},   {82, 21}, {103, 2}, {109, 4},
    {113, 4}, {117, 2}, {119, 2},  {121, 2}, {123, 2}, {125, 2},
    {127, 2}, {129, 2}, {131, 21}, {152, 2}, {154, 1}, {155, 1},
    {156, 2}, {158, 4}, {162, 1},  {163, 1}, {166, 2}, {180, 2},
    {210, 2}, {212, 2}, {214, 1},  {215, 1}, {216, 1}, {217, 1},
    {218, 1}, {219, 1}, {227, 2},  {229, 2}, {231, 1}, {232, 1},
};
// AssignedFields compares at these offsets without a check of its own, so the bounds are proved at
// compile time. The last field ends at 232 + 1 = 233, within 236.
static_assert(std::ranges::all_of(kPlayerFields, [](AssignedField f) {
  return f.Offset >= 0 && f.Size > 0 && f.Offset + f.Size <= kPlayerRecordSize;
}));

}  // namespace

// The fields must be written in the order in which DecodeNightRecord reads them; no tag would
// reveal a swap.
std::string EncodeNightHeader(const NightHeader& header) {
  std::string f;
  PutString(f, header.Date, 1);
  PutString(f, header.Time, 1);
  PutString(f, header.BootId, 1);
  PutString(f, header.LordPath, 2);
  PutString(f, header.PlayerPath, 2);
  PutLe(f, static_cast<uint32_t>(header.PlayerRecords), 4);
  f.push_back(header.MessagesOnly ? 1 : 0);
  return Sealed(NightRecordKind::kHeader, f);
}

std::string EncodeNightStep(const NightStep& step) {
  std::string f;
  PutLe(f, static_cast<uint32_t>(step.Seq), 4);
  PutLe(f, static_cast<uint32_t>(step.PlayerIndex), 4);
  PutString(f, step.RealName, 1);
  PutLe(f, static_cast<uint32_t>(step.EntryIndex), 4);
  f.push_back(step.NewEntry ? 1 : 0);
  PutRecord(f, step.EntryBefore);
  PutRecord(f, step.EntryAfter);
  f.push_back(step.PlayerChanged ? 1 : 0);
  // Leaving out the unchanged player saves 472 bytes. With a 10-byte name a step takes 1074 bytes
  // without the two records and 1546 with them.
  if (step.PlayerChanged) {
    PutRecord(f, step.PlayerBefore);
    PutRecord(f, step.PlayerAfter);
  }
  return Sealed(NightRecordKind::kStep, f);
}

std::string EncodeNightMessage(const NightMessage& message) {
  std::string f;
  PutLe(f, static_cast<uint32_t>(message.Seq), 4);
  PutLe(f, static_cast<uint32_t>(message.StepSeq), 4);
  PutString(f, message.File, 2);
  PutString(f, message.What, 1);
  PutLe(f, static_cast<uint64_t>(message.SizeBefore), 8);
  PutString(f, message.TailBefore, 1);
  // The body gets its own four-byte length because PutString would cut it at 65535 bytes.
  PutLe(f, message.Body.size(), 4);
  f += message.Body;
  return Sealed(NightRecordKind::kMessage, f);
}

std::string EncodeNightCommit(int32_t steps, int32_t messages) {
  std::string f;
  PutLe(f, static_cast<uint32_t>(steps), 4);
  PutLe(f, static_cast<uint32_t>(messages), 4);
  return Sealed(NightRecordKind::kCommit, f);
}

// Does not check the kind. The decoder reads a lone Seq only for kBegun, kStepDone and
// kMessageDone.
std::string EncodeNightMark(NightRecordKind kind, int32_t seq) {
  std::string f;
  PutLe(f, static_cast<uint32_t>(seq), 4);
  return Sealed(kind, f);
}

// Nine bytes are enough, and the length may exceed size. ReadNightRecord uses this to learn from
// the head how much to load, and PendingJournal to recognise a header that was cut short.
size_t NightRecordLength(const uint8_t* bytes, size_t size) {
  if (size < kNightHead ||
      std::memcmp(bytes, kNightMagic, sizeof kNightMagic) != 0) {
    return 0;
  }
  size_t length = 0;
  for (int i = 3; i >= 0; --i) length = (length << 8) | bytes[5 + i];
  // Anything below 13 is refused, so callers can subtract the checksum's 4 bytes without wrapping.
  return length >= kNightMinimum ? length : 0;
}

// Checks length and checksum before it touches the record, then the fields themselves. On false,
// length may still be set, and the record may be partly filled if the checksum held but the fields
// did not.
bool DecodeNightRecord(const uint8_t* bytes, size_t size, NightRecord& record,
                       size_t& length) {
  length = NightRecordLength(bytes, size);
  if (length == 0 || length > size) return false;
  const char* data = reinterpret_cast<const char*>(bytes);
  std::string s(data, length);
  if (Fnv1a(s.data(), length - 4) != GetLe(s, length - 4, 4)) return false;
  // Callers reuse one record in a loop; without the reset, fields of an earlier kind would linger.
  record = NightRecord();
  record.Kind = static_cast<NightRecordKind>(s[4]);
  FieldReader r{s, kNightHead, length - 4};
  switch (record.Kind) {
    case NightRecordKind::kHeader: {
      NightHeader& h = record.Header;
      h.Date = r.Text(1);
      h.Time = r.Text(1);
      h.BootId = r.Text(1);
      h.LordPath = r.Text(2);
      h.PlayerPath = r.Text(2);
      h.PlayerRecords = static_cast<int32_t>(r.Le(4));
      h.MessagesOnly = r.Le(1) != 0;
      break;
    }
    case NightRecordKind::kStep: {
      NightStep& st = record.Step;
      st.Seq = static_cast<int32_t>(r.Le(4));
      st.PlayerIndex = static_cast<int32_t>(r.Le(4));
      st.RealName = r.Text(1);
      st.EntryIndex = static_cast<int32_t>(r.Le(4));
      st.NewEntry = r.Le(1) != 0;
      r.Take(st.EntryBefore);
      r.Take(st.EntryAfter);
      st.PlayerChanged = r.Le(1) != 0;
      if (st.PlayerChanged) {
        r.Take(st.PlayerBefore);
        r.Take(st.PlayerAfter);
      }
      // The indexes are later multiplied into file offsets, so a negative one makes the whole
      // record unsound.
      if (st.PlayerIndex < 0 || st.EntryIndex < 0) r.ok = false;
      break;
    }
    case NightRecordKind::kMessage: {
      NightMessage& m = record.Message;
      m.Seq = static_cast<int32_t>(r.Le(4));
      m.StepSeq = static_cast<int32_t>(r.Le(4));
      m.File = r.Text(2);
      m.What = r.Text(1);
      m.SizeBefore = static_cast<int64_t>(r.Le(8));
      m.TailBefore = r.Text(1);
      m.Body = r.Text(4);
      // An unknown state can have no tail, and a known one cannot have a tail longer than the
      // file: a size of 50 with a 60-byte tail is refused.
      if (m.SizeBefore == kTextStateUnknown) {
        if (!m.TailBefore.empty()) r.ok = false;
      } else if (m.SizeBefore < 0 || m.TailBefore.size() > kTextTailBytes ||
                 static_cast<uint64_t>(m.SizeBefore) < m.TailBefore.size()) {
        r.ok = false;
      }
      break;
    }
    case NightRecordKind::kCommit:
      record.Steps = static_cast<int32_t>(r.Le(4));
      record.Messages = static_cast<int32_t>(r.Le(4));
      break;
    case NightRecordKind::kBegun:
    case NightRecordKind::kStepDone:
    case NightRecordKind::kMessageDone:
      record.Seq = static_cast<int32_t>(r.Le(4));
      break;
    default:
      return false;
  }
  // Every field where the length says, nothing left over.
  return r.ok && r.at == r.end;
}

// Reports a table field whole when any of its bytes differs, then adds stray bytes one by one. A
// change in byte 79 alone gives {78, 2}; one in byte 74, which no field covers, gives {74, 1}.
std::vector<AssignedField> AssignedFields(const PlayerRecord& before,
                                          const PlayerRecord& after) {
  std::vector<AssignedField> fields;
  std::array<bool, kPlayerRecordSize> known{};
  for (const AssignedField& f : kPlayerFields) {
    for (int i = 0; i < f.Size; ++i)
      known[static_cast<size_t>(f.Offset + i)] = true;
    if (std::memcmp(before.Bytes.data() + f.Offset,
                    after.Bytes.data() + f.Offset,
                    static_cast<size_t>(f.Size)) != 0) {
      fields.push_back(f);
    }
  }
  for (int i = 0; i < kPlayerRecordSize; ++i) {
    if (!known[static_cast<size_t>(i)] && before.Bytes[i] != after.Bytes[i]) {
      fields.push_back({i, 1});
    }
  }
  // The single bytes were added behind the table's fields, so sorting is needed to bring back
  // layout order.
  std::sort(fields.begin(), fields.end(),
            [](const AssignedField& a, const AssignedField& b) {
              return a.Offset < b.Offset;
            });
  return fields;
}

int OpenNightJournal(NightJournalReader& reader) {
  reader = NightJournalReader();
  // A record size of 1 makes record numbers byte offsets and the record count the file's size in
  // bytes.
  int rc = RecOpen(reader.File, kJournalFileName, 1, RecordMode::kReadOnly);
  if (rc != kDosOk) return rc;
  int64_t size = 0;
  rc = RecCount(reader.File, size, nullptr);
  reader.Size = size;
  return rc;
}

// Loads the head first, learns the length from it, then makes sure the whole record is in the
// block. Pos and at change only on success, so after a false Pos still marks where the sound
// records end.
bool ReadNightRecord(NightJournalReader& reader, NightRecord& record,
                     long long& at) {
  constexpr size_t kBlock = 65536;
  // Makes sure at least want bytes from Pos on are in the block. If too few are left there, it
  // reads again from Pos, so a record that straddles two blocks ends up in one piece.
  auto fill = [&](size_t want) {
    size_t have = static_cast<size_t>(
        reader.BlockAt + static_cast<long long>(reader.Block.size()) -
        reader.Pos);
    if (have >= want) return true;
    long long left = reader.Size - reader.Pos;
    // Normally a full block, more when one record is larger than that, and never beyond the end of
    // the file.
    size_t read = static_cast<size_t>(std::min<long long>(
        left, static_cast<long long>(std::max(want, kBlock))));
    if (read < want) return false;
    reader.Block.resize(read);
    int64_t got = 0;
    // A read that fails is no torn end: what follows would be taken for
    // never written, and a committed night for one never acted on.
    CheckIo(RecReadBlock(reader.File, reader.Pos, static_cast<int64_t>(read),
                         reinterpret_cast<uint8_t*>(reader.Block.data()), got),
            kJournalSave, kJournalFileName);
    if (static_cast<size_t>(got) < want) {
      reader.Block.clear();
      return false;
    }
    reader.Block.resize(static_cast<size_t>(got));
    reader.BlockAt = reader.Pos;
    return true;
  };
  if (!fill(kNightHead)) return false;
  // Worked out anew at each use, because the second fill may replace the block and a pointer kept
  // from before it would dangle.
  auto here = [&] {
    return reinterpret_cast<const uint8_t*>(reader.Block.data()) +
           (reader.Pos - reader.BlockAt);
  };
  size_t length = NightRecordLength(here(), kNightHead);
  if (length == 0 || !fill(length)) return false;
  size_t used = 0;
  if (!DecodeNightRecord(here(), length, record, used)) return false;
  at = reader.Pos;
  reader.Pos += static_cast<long long>(used);
  return true;
}

void CloseNightJournal(NightJournalReader& reader) {
  RecClose(reader.File);
  reader.Block.clear();
}

// A header's most: its texts at their longest.
constexpr size_t kNightHeaderMost = 9 + 3 * 256 + 2 * 65537 + 5 + 4;

// Tries the forms from the most certain down: the old magic, a sound header, then the traces of a
// header cut short. What is left is kUnknown.
JournalForm PendingJournal() {
  if (!StoppedRunLeftWork()) return JournalForm::kNone;
  std::string head;
  CheckJournalIo(FileReadAt(kJournalFileName, 0, kNightHeaderMost, head),
                 kJournalFileName);
  if (head.size() >= 4 && std::memcmp(head.data(), kMagic, 4) == 0) {
    return JournalForm::kOld;
  }
  NightRecord record;
  size_t length = 0;
  if (DecodeNightRecord(reinterpret_cast<const uint8_t*>(head.data()),
                        head.size(), record, length) &&
      record.Kind == NightRecordKind::kHeader) {
    // Decided by the header's flag alone, without looking for a commit.
    if (record.Header.MessagesOnly) return JournalForm::kMessagesOnly;
    // Committed only when its commit is there, behind every step.
    NightJournalReader reader;
    // The reader starts from the beginning again, so the header comes back as the first record and
    // is passed over. The loop ends at the commit, or at a torn record or the end, which means
    // uncommitted.
    CheckJournalIo(OpenNightJournal(reader), kJournalFileName);
    long long at = 0;
    bool committed = false;
    while (!committed && ReadNightRecord(reader, record, at)) {
      committed = record.Kind == NightRecordKind::kCommit;
    }
    CloseNightJournal(reader);
    return committed ? JournalForm::kNight : JournalForm::kUncommitted;
  }
  // A header that did not reach the disk whole: the run that wrote it
  // changed nothing.
  if (head.size() < kNightHead &&
      std::memcmp(head.data(), kNightMagic, std::min<size_t>(head.size(), 4)) ==
          0) {
    // Only the bytes present are compared: a two-byte file "VJ" lands here, and so does an empty
    // one.
    return JournalForm::kUncommitted;
  }
  // The read covers the longest possible header, so a length beyond it means the file ends inside
  // the header: 120 announced with 40 there is uncommitted. A record that is all there but
  // unsound, or no record at all, is unknown.
  size_t whole = NightRecordLength(
      reinterpret_cast<const uint8_t*>(head.data()), head.size());
  return whole > head.size() ? JournalForm::kUncommitted
                             : JournalForm::kUnknown;
}

namespace {

// The name is stored as a length byte followed by its text. The view points into the list and is
// valid only until the list changes; index must be that of a whole entry.
std::string_view EntryRealName(const std::string& list, long index) {
  size_t at =
      static_cast<size_t>(index) * kWarnEntrySize + kWarnRealName.Offset;
  return std::string_view(list.data() + at + 1, static_cast<uint8_t>(list[at]));
}

}  // namespace

// With three entries, index 3 returns 3 without a search by name. Index 5 searches and, finding
// nobody, also returns 3. The decoder has already refused negative indexes.
long PlaceNightEntry(const std::string& list, const NightStep& step) {
  long count = static_cast<long>(list.size() / kWarnEntrySize);
  if (step.EntryIndex < count &&
      EntryRealName(list, step.EntryIndex) == step.RealName) {
    return step.EntryIndex;
  }
  if (step.EntryIndex == count) return count;
  for (long i = 0; i < count; ++i) {
    if (EntryRealName(list, i) == step.RealName) return i;
  }
  return count;
}

// Works on the caller's copy in memory. An old journal goes through the same plans as
// FinishStoppedRun; a committed night has its unfinished steps laid over the list; every other
// form leaves the list as it is.
void LayPendingJournalOverList(std::string& list_bytes) {
  JournalForm form = PendingJournal();
  if (form == JournalForm::kOld) {
    for (const StepPlan& plan : PlanStoppedRun()) {
      const WarnEntry& entry = plan.Finish == StepFinish::kForward
                                   ? plan.Step.EntryAfter
                                   : plan.Step.EntryBefore;
      size_t at = static_cast<size_t>(plan.Step.EntryIndex) * kWarnEntrySize;
      if (list_bytes.size() < at + kWarnEntrySize) {
        list_bytes.resize(at + kWarnEntrySize, '\0');
      }
      list_bytes.replace(at, kWarnEntrySize,
                         reinterpret_cast<const char*>(entry.Bytes.data()),
                         kWarnEntrySize);
    }
    return;
  }
  if (form != JournalForm::kNight) return;
  NightJournalReader reader;
  CheckJournalIo(OpenNightJournal(reader), kJournalFileName);
  NightRecord record;
  long long at = 0;
  // Done marks come behind all the steps, so nothing can be applied until the whole journal has
  // been read.
  std::vector<NightStep> steps;
  std::vector<int32_t> done;
  bool committed = false;
  while (ReadNightRecord(reader, record, at)) {
    if (record.Kind == NightRecordKind::kStep) steps.push_back(record.Step);
    if (record.Kind == NightRecordKind::kStepDone) done.push_back(record.Seq);
    if (record.Kind == NightRecordKind::kCommit) committed = true;
  }
  CloseNightJournal(reader);
  if (!committed) return;  // never acted on
  // Drops a partial entry at the end so that an added one starts on a boundary: 1100 bytes become
  // 1036, two entries.
  list_bytes.resize(list_bytes.size() / kWarnEntrySize * kWarnEntrySize);
  for (const NightStep& step : steps) {
    // Only a done mark skips a step. One merely begun is laid over again, which does no harm
    // because EntryAfter replaces the entry whole.
    if (std::find(done.begin(), done.end(), step.Seq) != done.end()) continue;
    // Looks in the list as the earlier steps have changed it, so a later step for the same player
    // finds the entry an earlier one added. The index is at most the entry count, so the list
    // grows by one entry at a time.
    long index = PlaceNightEntry(list_bytes, step);
    size_t where = static_cast<size_t>(index) * kWarnEntrySize;
    if (list_bytes.size() < where + kWarnEntrySize) {
      list_bytes.resize(where + kWarnEntrySize);
    }
    list_bytes.replace(
        where, kWarnEntrySize,
        reinterpret_cast<const char*>(step.EntryAfter.Bytes.data()),
        kWarnEntrySize);
  }
}
