// The nightly run's journal: its records, its reader, and the check that
// tells a cut journal from a damaged one.
#include "lib/night_journal.h"

#include <algorithm>
#include <cstring>

#include "platform/errors.h"

namespace {

// Packs the nightly run's header, steps, messages, commit and marks into checksummed records, and
// reads them back to tell a run that stopped early from a damaged file. The Encode functions and
// DecodeNightRecord, which reads through FieldReader, must keep the same field order. A reader is
// opened, stepped with ReadNightRecord, moved past bad bytes with FindSoundRecord, and closed. The
// header at byte 0 has to be read first, because its salt, kept in the reader, enters the checksum
// of the records behind it.
constexpr char kNightMagic[4] = {'V', 'J', 'N', '3'};
constexpr size_t kNightHead = 9;  // magic, kind, length
// The 4 is the checksum at the end, so a record without fields would take 13 bytes; a smaller
// stated length cannot be true.
constexpr size_t kNightMinimum = kNightHead + 4;
constexpr size_t kSaltAt = kNightHead;  // a header's salt

// Writes the lowest byte first, whatever the machine's own order: 300 in 4 bytes becomes 2C 01 00
// 00. Bits above the given width are dropped.
void PutLe(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
}

uint64_t GetLe(const uint8_t* in, int bytes) {
  uint64_t value = 0;
  // Goes from the last byte to the first, so that the byte PutLe wrote last ends up highest.
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | in[i];
  return value;
}

// FNV-1a in 32 bits over the salt's eight bytes, lowest first, and then the data. With the salt
// mixed in, a whole record left from a journal with another salt will almost surely fail here.
uint32_t Checksum(uint64_t salt, const uint8_t* data, size_t size) {
  uint32_t hash = 2166136261u;
  for (int i = 0; i < 8; ++i) {
    hash ^= static_cast<uint8_t>(salt >> (8 * i));
    hash *= 16777619u;
  }
  for (size_t i = 0; i < size; ++i) {
    hash ^= data[i];
    hash *= 16777619u;
  }
  return hash;
}

// Longer text is cut to 255 bytes or, for any length_bytes other than 1, to 65535. The length
// written is that of the cut text, so the fields behind it stay readable.
void PutString(std::string& out, std::string_view text, int length_bytes) {
  size_t max = length_bytes == 1 ? 255 : 65535;
  size_t size = std::min(text.size(), max);
  PutLe(out, size, length_bytes);
  out.append(text.substr(0, size));
}

// The bytes go in without a length, because Take knows the size from the record's type. A change
// of that size changes the journal's format.
template <typename Record>
void PutRecord(std::string& out, const Record& record) {
  out.append(reinterpret_cast<const char*>(record.Bytes.data()),
             record.Bytes.size());
}

// Wraps the fields as magic, kind, total length, fields and checksum. The length counts all of
// these: the 8 bytes of a commit's fields give 13 + 8 = 21. It must be in place before the
// checksum is taken, which covers everything in front of itself.
std::string Sealed(uint64_t salt, NightRecordKind kind,
                   const std::string& fields) {
  std::string out(kNightMagic, sizeof kNightMagic);
  out.push_back(static_cast<char>(kind));
  PutLe(out, kNightMinimum + fields.size(), 4);
  out += fields;
  PutLe(
      out,
      Checksum(salt, reinterpret_cast<const uint8_t*>(out.data()), out.size()),
      4);
  return out;
}

// Takes fields from a record's bytes, failing on any that run past its end.
struct FieldReader {
  const uint8_t* s;
  size_t at;
  size_t end;
  // Once false it stays false, and later calls return zero or empty text without moving. A decoder
  // can therefore take all its fields in a row and ask once at the end.
  bool ok = true;
  uint64_t Le(int bytes) {
    // Compares with the bytes left, not at + bytes with end: at never passes end, so the
    // subtraction cannot wrap, while a sum with a huge length could.
    if (!ok || end - at < static_cast<size_t>(bytes)) {
      ok = false;
      return 0;
    }
    uint64_t value = GetLe(s + at, bytes);
    at += static_cast<size_t>(bytes);
    return value;
  }
  std::string Text(int length_bytes) {
    size_t size = Le(length_bytes);
    // Tested before the string is made, so a damaged 4-byte length cannot cause a huge allocation
    // or a read beyond the record.
    if (!ok || end - at < size) {
      ok = false;
      return "";
    }
    std::string text(reinterpret_cast<const char*>(s + at), size);
    at += size;
    return text;
  }
  template <typename Record>
  void Take(Record& record) {
    if (!ok || end - at < record.Bytes.size()) {
      ok = false;
      return;
    }
    std::memcpy(record.Bytes.data(), s + at, record.Bytes.size());
    at += record.Bytes.size();
  }
};

// The fields of LORD's record a step may assign: every field of its layout
// but the two names (a step finds its player by RealName, and no step
// renames one).
constexpr bool StepMayAssign(const LayoutField& f) {
  return f.Offset != kPlayerName.Offset && f.Offset != kPlayerRealName.Offset;
}

}  // namespace

std::string EncodeNightHeader(const NightHeader& header) {
  std::string f;
  // The salt has to stay the first field: DecodeNightRecord and ClassifyBadStart fetch it from
  // kSaltAt before any field is decoded.
  PutLe(f, header.Salt, 8);
  PutString(f, header.Date, 1);
  PutString(f, header.Time, 1);
  PutString(f, header.BootId, 1);
  PutString(f, header.LordPath, 2);
  PutString(f, header.PlayerPath, 2);
  PutLe(f, static_cast<uint32_t>(header.PlayerRecords), 4);
  f.push_back(header.MessagesOnly ? 1 : 0);
  return Sealed(header.Salt, NightRecordKind::kHeader, f);
}

std::string EncodeNightStep(uint64_t salt, const NightStep& step) {
  std::string f;
  PutLe(f, static_cast<uint32_t>(step.Seq), 4);
  PutLe(f, static_cast<uint32_t>(step.PlayerIndex), 4);
  PutString(f, step.RealName, 1);
  PutLe(f, static_cast<uint32_t>(step.EntryIndex), 4);
  f.push_back(step.NewEntry ? 1 : 0);
  PutRecord(f, step.EntryBefore);
  PutRecord(f, step.EntryAfter);
  // The flag tells the decoder whether the two player records follow; without a change they take
  // no space.
  f.push_back(step.PlayerChanged ? 1 : 0);
  if (step.PlayerChanged) {
    PutRecord(f, step.PlayerBefore);
    PutRecord(f, step.PlayerAfter);
  }
  return Sealed(salt, NightRecordKind::kStep, f);
}

std::string EncodeNightMessage(uint64_t salt, const NightMessage& message) {
  std::string f;
  PutLe(f, static_cast<uint32_t>(message.Seq), 4);
  PutLe(f, static_cast<uint32_t>(message.StepSeq), 4);
  PutString(f, message.File, 2);
  PutString(f, message.What, 1);
  PutLe(f, static_cast<uint64_t>(message.SizeBefore), 8);
  PutString(f, message.TailBefore, 1);
  // The body has its own 4-byte length because PutString would cut it at 65535 bytes.
  PutLe(f, message.Body.size(), 4);
  f += message.Body;
  PutLe(f, message.OriginSalt, 8);
  PutLe(f, static_cast<uint32_t>(message.OriginSeq), 4);
  f.push_back(message.Carried ? 1 : 0);
  return Sealed(salt, NightRecordKind::kMessage, f);
}

std::string EncodeNightCommit(uint64_t salt, int32_t steps, int32_t messages) {
  std::string f;
  PutLe(f, static_cast<uint32_t>(steps), 4);
  PutLe(f, static_cast<uint32_t>(messages), 4);
  return Sealed(salt, NightRecordKind::kCommit, f);
}

// For the kinds whose only field is a number, which the decoder takes to be kStepDone and
// kMessageFailed. Another kind would be sealed as well, but would not decode.
std::string EncodeNightMark(uint64_t salt, NightRecordKind kind, int32_t seq) {
  std::string f;
  PutLe(f, static_cast<uint32_t>(seq), 4);
  return Sealed(salt, kind, f);
}

std::string EncodeStepBegun(uint64_t salt, int32_t seq, int32_t run) {
  std::string f;
  PutLe(f, static_cast<uint32_t>(seq), 4);
  PutLe(f, static_cast<uint32_t>(run), 4);
  return Sealed(salt, NightRecordKind::kBegun, f);
}

std::string EncodeMessagePlaced(uint64_t salt, int32_t seq, int64_t at,
                                const std::string& prefix) {
  std::string f;
  PutLe(f, static_cast<uint32_t>(seq), 4);
  PutLe(f, static_cast<uint64_t>(at), 8);
  PutString(f, prefix, 1);
  return Sealed(salt, NightRecordKind::kMessagePlaced, f);
}

// Gives the length a record states for itself, or 0 when the bytes are too few, the magic differs
// or the length is under 13. The result may exceed size, so callers compare it with the bytes they
// have before touching the rest.
size_t NightRecordLength(const uint8_t* bytes, size_t size) {
  if (size < kNightHead ||
      std::memcmp(bytes, kNightMagic, sizeof kNightMagic) != 0) {
    return 0;
  }
  size_t length = static_cast<size_t>(GetLe(bytes + 5, 4));
  return length >= kNightMinimum ? length : 0;
}

bool StartsLikeNightJournal(const std::string& bytes) {
  // Compares only as many bytes as there are, so a start cut to "VJ" still counts, and so does an
  // empty string.
  return std::memcmp(bytes.data(), kNightMagic,
                     std::min<size_t>(bytes.size(), 4)) == 0;
}

// Length and checksum are tested before any field is taken, so up to that point a failure leaves
// record untouched; a field that fails later leaves it partly filled. For a header the salt passed
// in is ignored.
bool DecodeNightRecord(uint64_t salt, const uint8_t* bytes, size_t size,
                       NightRecord& record, size_t& length) {
  length = NightRecordLength(bytes, size);
  if (length == 0 || length > size) return false;
  const NightRecordKind kind = static_cast<NightRecordKind>(bytes[4]);
  if (kind == NightRecordKind::kHeader) {
    // The smallest header that can hold a salt is 9 + 8 + 4 = 21 bytes; less would make the next
    // read run into the checksum or past the record.
    if (length < kSaltAt + 8 + 4) return false;
    // A header is checked with the salt it carries, since nothing in front of it could have
    // supplied one.
    salt = GetLe(bytes + kSaltAt, 8);
  }
  if (Checksum(salt, bytes, length - 4) != GetLe(bytes + length - 4, 4)) {
    return false;
  }
  record = NightRecord();
  record.Kind = kind;
  // The reader's end leaves out the checksum, so no field can take those four bytes for its own.
  FieldReader r{bytes, kNightHead, length - 4};
  switch (record.Kind) {
    case NightRecordKind::kHeader: {
      NightHeader& h = record.Header;
      h.Salt = r.Le(8);
      h.Date = r.Text(1);
      h.Time = r.Text(1);
      h.BootId = r.Text(1);
      h.LordPath = r.Text(2);
      h.PlayerPath = r.Text(2);
      h.PlayerRecords = static_cast<int32_t>(r.Le(4));
      uint64_t flags = r.Le(1);
      // A flag byte other than 0 or 1 fails the record even though its checksum held; the same
      // goes for the flags of steps and messages.
      if (flags > 1) r.ok = false;
      h.MessagesOnly = flags == 1;
      break;
    }
    case NightRecordKind::kStep: {
      NightStep& st = record.Step;
      st.Seq = static_cast<int32_t>(r.Le(4));
      st.PlayerIndex = static_cast<int32_t>(r.Le(4));
      st.RealName = r.Text(1);
      st.EntryIndex = static_cast<int32_t>(r.Le(4));
      uint64_t new_entry = r.Le(1);
      st.NewEntry = new_entry == 1;
      r.Take(st.EntryBefore);
      r.Take(st.EntryAfter);
      uint64_t changed = r.Le(1);
      st.PlayerChanged = changed == 1;
      if (st.PlayerChanged) {
        r.Take(st.PlayerBefore);
        r.Take(st.PlayerAfter);
      }
      // The indexes are written as unsigned, so a negative one comes back negative through the
      // cast and is refused here. Seq is left to CheckNightJournal, which compares it with its
      // count.
      if (st.PlayerIndex < 0 || st.EntryIndex < 0 || new_entry > 1 ||
          changed > 1) {
        r.ok = false;
      }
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
      m.OriginSalt = r.Le(8);
      m.OriginSeq = static_cast<int32_t>(r.Le(4));
      uint64_t carried = r.Le(1);
      m.Carried = carried == 1;
      // A StepSeq of -1 is let through here, and it also passes CheckNightJournal's test against
      // the number of steps.
      if (carried > 1 || m.StepSeq < -1) r.ok = false;
      // A size of kTextStateUnknown must come without a tail. Otherwise the tail may be neither
      // longer than kTextTailBytes nor longer than the file it ends: a size of 3 with a tail of 5
      // bytes is refused.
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
      if (record.Steps < 0 || record.Messages < 0) r.ok = false;
      break;
    case NightRecordKind::kBegun:
      record.Seq = static_cast<int32_t>(r.Le(4));
      record.Run = static_cast<int32_t>(r.Le(4));
      if (record.Seq < 0 || record.Run < 0) r.ok = false;
      break;
    case NightRecordKind::kStepDone:
    case NightRecordKind::kMessageFailed:
      record.Seq = static_cast<int32_t>(r.Le(4));
      if (record.Seq < 0) r.ok = false;
      break;
    case NightRecordKind::kMessagePlaced:
      record.Seq = static_cast<int32_t>(r.Le(4));
      record.At = static_cast<int64_t>(r.Le(8));
      record.Prefix = r.Text(1);
      if (record.Seq < 0 || record.At < 0) r.ok = false;
      break;
    // An unknown kind fails, so the switch in CheckNightJournal meets only the kinds above.
    default:
      return false;
  }
  // Every field where the length says, nothing left over.
  return r.ok && r.at == r.end;
}

// Lists what differs between two player records, as whole layout fields where the layout covers
// the bytes. Differing bytes outside those fields, the two names' included since they are never
// marked as known, are listed one at a time. Equal records give an empty list.
std::vector<AssignedField> AssignedFields(const PlayerRecord& before,
                                          const PlayerRecord& after) {
  std::vector<AssignedField> fields;
  std::array<bool, kPlayerRecordSize> known{};
  for (const LayoutField& field : kPlayerLayout) {
    // Skipped before its bytes are marked, so a changed name still shows up in the byte-by-byte
    // pass below.
    if (!StepMayAssign(field)) continue;
    const AssignedField f{field.Offset, field.Size};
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
  // The two passes each add in their own order; sorting merges them into ascending offsets.
  std::sort(fields.begin(), fields.end(),
            [](const AssignedField& a, const AssignedField& b) {
              return a.Offset < b.Offset;
            });
  return fields;
}

int OpenNightJournal(NightJournalReader& reader, const char* name) {
  reader = NightJournalReader();
  // With a record size of 1 the file's positions and its count are plain bytes. Size is taken
  // once, here, so bytes appended later are not seen by this reader.
  int rc = RecOpen(reader.File, name, 1, RecordMode::kReadOnly);
  if (rc != kDosOk) return rc;
  int64_t size = 0;
  rc = RecCount(reader.File, size, nullptr);
  reader.Size = size;
  return rc;
}

namespace {

// At least want bytes from Pos on in the block, where the file has them.
bool Fill(NightJournalReader& reader, size_t want) {
  constexpr size_t kBlock = 65536;
  size_t have = 0;
  // Bytes already in the block count only when Pos lies inside it or just at its end; at the end
  // have is 0, and a new block is read.
  if (reader.Pos >= reader.BlockAt &&
      reader.Pos <=
          reader.BlockAt + static_cast<long long>(reader.Block.size())) {
    have = static_cast<size_t>(reader.BlockAt +
                               static_cast<long long>(reader.Block.size()) -
                               reader.Pos);
  }
  if (have >= want) return true;
  long long left = reader.Size - reader.Pos;
  // Reads ahead to 64 KB, or to want if that is more, but not past the end. With 100 bytes left
  // and 9 wanted it reads 100; with 100 left and 200 wanted it returns false and keeps the old
  // block.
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
  reader.Block.resize(static_cast<size_t>(got));
  reader.BlockAt = reader.Pos;
  return static_cast<size_t>(got) >= want;
}

// Good only after Fill has succeeded at this Pos. The pointer dies with the next Fill, which may
// replace the block.
const uint8_t* Here(const NightJournalReader& reader) {
  return reinterpret_cast<const uint8_t*>(reader.Block.data()) +
         (reader.Pos - reader.BlockAt);
}

// Whether a sound record starts at Pos (the header's salt learnt).
bool SoundAtPos(NightJournalReader& reader, NightRecord& record,
                size_t& length) {
  // Two steps, because the length is known only from the head: first the 9 bytes, then the whole
  // record. Here is asked again after the second Fill, since the block may have moved.
  if (!Fill(reader, kNightHead)) return false;
  length = NightRecordLength(Here(reader), kNightHead);
  if (length == 0 || !Fill(reader, length)) return false;
  size_t used = 0;
  if (!DecodeNightRecord(reader.Salt, Here(reader), length, record, used)) {
    return false;
  }
  return true;
}

}  // namespace

// On kRecord, at is the record's start and Pos its end. On kBad neither moves, so a caller that
// just tried again would get the same answer forever; FindSoundRecord has to move it on.
NightRead ReadNightRecord(NightJournalReader& reader, NightRecord& record,
                          long long& at) {
  if (reader.Pos >= reader.Size) return NightRead::kEnd;
  size_t length = 0;
  if (!SoundAtPos(reader, record, length)) return NightRead::kBad;
  // Only the header at byte 0 sets the salt. A later one can pass with its own salt, but must not
  // change how the records after it are checked.
  if (record.Kind == NightRecordKind::kHeader && reader.Pos == 0) {
    reader.Salt = record.Header.Salt;
  }
  at = reader.Pos;
  reader.Pos += static_cast<long long>(length);
  return NightRead::kRecord;
}

// Searches from the byte after Pos and stops on the record without consuming it, so the next
// ReadNightRecord returns it. Without one it returns -1 and leaves Pos at the end, where reading
// gives kEnd.
long long FindSoundRecord(NightJournalReader& reader) {
  NightRecord record;
  size_t length = 0;
  for (++reader.Pos; reader.Pos < reader.Size; ++reader.Pos) {
    // Only where the magic's first byte stands can a record start.
    if (!Fill(reader, 1)) break;
    const uint8_t* here = Here(reader);
    size_t have = static_cast<size_t>(
        reader.BlockAt + static_cast<long long>(reader.Block.size()) -
        reader.Pos);
    const void* next = std::memchr(here, kNightMagic[0], have);
    if (next == nullptr) {
      // One less than the bytes at hand, because the loop's own step adds the last one and lands
      // just behind the block.
      reader.Pos += static_cast<long long>(have) - 1;
      continue;
    }
    reader.Pos += static_cast<const uint8_t*>(next) - here;
    if (SoundAtPos(reader, record, length)) return reader.Pos;
  }
  reader.Pos = reader.Size;
  return -1;
}

// Hands over the sound records in file order and passes over bad stretches silently, so it does
// not vouch for the journal's shape; CheckNightJournal does. A false from each stops the reading,
// and the file is closed then too.
void ForEachNightRecord(const char* name,
                        const std::function<bool(const NightRecord&)>& each) {
  NightJournalReader reader;
  CheckIo(OpenNightJournal(reader, name), kJournalSave, name);
  NightRecord record;
  long long at = 0;
  for (;;) {
    NightRead read = ReadNightRecord(reader, record, at);
    if (read == NightRead::kEnd) break;
    if (read == NightRead::kBad) {
      if (FindSoundRecord(reader) < 0) break;
      continue;
    }
    if (!each(record)) break;
  }
  CloseNightJournal(reader);
}

void CloseNightJournal(NightJournalReader& reader) {
  RecClose(reader.File);
  reader.Block.clear();
}

namespace {

// A journal whose first record is no sound header: empty, or a header that
// did not reach the disk whole (the run that wrote it changed nothing), or
// lost to zeros; a header that fails its check is damage; any other bytes
// are no journal of this form.
JournalVerdict ClassifyBadStart(NightJournalReader& reader) {
  // The caller's read may have moved Pos, when the first record was sound but no header.
  reader.Pos = 0;
  size_t size = static_cast<size_t>(std::min<long long>(reader.Size, 65536));
  if (size == 0 || !Fill(reader, size)) return JournalVerdict::kCut;
  const std::string head = reader.Block.substr(0, size);
  if (head.find_first_not_of('\0') == std::string::npos) {
    return JournalVerdict::kCut;
  }
  if (!StartsLikeNightJournal(head)) return JournalVerdict::kUnknown;
  // Fewer than 9 bytes that agree with the magic as far as they go: the head itself is unfinished.
  if (size < kNightHead) return JournalVerdict::kCut;
  size_t length = NightRecordLength(Here(reader), size);
  // A stated length that fits the file means the header's bytes are all there and still do not
  // hold. A length of 0, from a value under 13, lands here as well.
  if (length <= static_cast<size_t>(reader.Size)) {
    return JournalVerdict::kDamaged;
  }
  // A header longer than the file: torn, unless records of its salt stand
  // behind it (its length was damaged).
  if (size >= kSaltAt + 8) {
    // The salt is taken from the unproven header just to try the records behind it: if one passes
    // with it, the header was once whole. In a 40-byte file whose header states 60, finding none
    // means a cut.
    reader.Salt = GetLe(Here(reader) + kSaltAt, 8);
    reader.Pos = 0;
    if (FindSoundRecord(reader) >= 0) return JournalVerdict::kDamaged;
  }
  return JournalVerdict::kCut;
}

}  // namespace

// Walks the whole journal once, counting steps and messages, and demands steps and messages first,
// then one commit, then only marks. A missing file returns the shape as it was initialised; other
// open errors go to CheckIo. Why is set only for a damaged or unknown journal.
JournalShape CheckNightJournal(const char* name) {
  JournalShape shape;
  NightJournalReader reader;
  int error = OpenNightJournal(reader, name);
  if (error == kDosFileNotFound || error == kDosPathNotFound) return shape;
  CheckIo(error, kJournalSave, name);
  NightRecord record;
  long long at = 0;
  auto damaged = [&](const std::string& why) {
    shape.Verdict = JournalVerdict::kDamaged;
    shape.Why = why;
    CloseNightJournal(reader);
    return shape;
  };
  NightRead read = ReadNightRecord(reader, record, at);
  if (read != NightRead::kRecord || record.Kind != NightRecordKind::kHeader) {
    shape.Verdict = ClassifyBadStart(reader);
    if (shape.Verdict == JournalVerdict::kDamaged) {
      shape.Why = "its header fails its check";
    } else if (shape.Verdict == JournalVerdict::kUnknown) {
      shape.Why = "it is not a journal of this version";
    }
    CloseNightJournal(reader);
    return shape;
  }
  shape.Header = record.Header;
  // End follows the last sound record and is not moved by bad bytes, so a torn tail lies behind
  // it.
  shape.End = reader.Pos;
  bool committed = false;
  for (;;) {
    read = ReadNightRecord(reader, record, at);
    if (read == NightRead::kEnd) break;
    if (read == NightRead::kBad) {
      // Kept for the message, because the search moves Pos.
      long long bad_at = reader.Pos;
      long long next = FindSoundRecord(reader);
      if (!committed) {
        if (next >= 0) {
          return damaged("the record at byte " + std::to_string(bad_at) +
                         " fails its check, with sound records after it");
        }
        break;  // a torn end: the run stopped while it planned
      }
      // Behind the commit only marks, unsynced: a torn one is skipped.
      if (next < 0) break;
      continue;
    }
    shape.End = reader.Pos;
    switch (record.Kind) {
      case NightRecordKind::kHeader:
        return damaged("a second header at byte " + std::to_string(at));
      case NightRecordKind::kStep:
        if (committed) return damaged("a step behind the commit");
        // Steps are numbered from 0 without gaps, so the next number equals the count so far.
        // After 0 and 1 a step 3 is reported as step 2 missing; a repeated number fails the same
        // way.
        if (record.Step.Seq != shape.Steps) {
          return damaged("step " + std::to_string(shape.Steps) +
                         " is missing (a gap in the steps' numbers)");
        }
        ++shape.Steps;
        break;
      case NightRecordKind::kMessage:
        if (committed) return damaged("a message behind the commit");
        if (record.Message.Seq != shape.Messages) {
          return damaged("message " + std::to_string(shape.Messages) +
                         " is missing (a gap in the messages' numbers)");
        }
        // A step must stand before its messages: with two steps read, only -1, 0 and 1 pass.
        if (record.Message.StepSeq >= shape.Steps) {
          return damaged("message " + std::to_string(shape.Messages) +
                         " belongs to a step that comes after it");
        }
        ++shape.Messages;
        break;
      case NightRecordKind::kCommit:
        if (committed) return damaged("a second commit");
        // The commit's own counts reveal records lost just in front of it, which leave no gap in
        // the numbers.
        if (record.Steps != shape.Steps || record.Messages != shape.Messages) {
          return damaged("its commit counts " + std::to_string(record.Steps) +
                         " steps and " + std::to_string(record.Messages) +
                         " messages, but it holds " +
                         std::to_string(shape.Steps) + " and " +
                         std::to_string(shape.Messages));
        }
        committed = true;
        break;
      case NightRecordKind::kBegun:
      case NightRecordKind::kStepDone:
        if (!committed) return damaged("a mark before the commit");
        // Valid numbers run from 0 to Steps - 1, and the count is final here because no step may
        // follow the commit.
        if (record.Seq >= shape.Steps) {
          return damaged("a mark of step " + std::to_string(record.Seq) +
                         ", which it does not hold");
        }
        break;
      case NightRecordKind::kMessagePlaced:
      case NightRecordKind::kMessageFailed:
        if (!committed) return damaged("a mark before the commit");
        if (record.Seq >= shape.Messages) {
          return damaged("a mark of message " + std::to_string(record.Seq) +
                         ", which it does not hold");
        }
        break;
    }
  }
  CloseNightJournal(reader);
  // Sound records without a commit are still a cut journal, even when nothing at the end is torn.
  shape.Verdict = committed ? JournalVerdict::kCommitted : JournalVerdict::kCut;
  return shape;
}

// Gives the offset of EntryAfter inside an encoded step, and must follow the field order of
// EncodeNightStep. The name counts as PutString writes it, at most 255 bytes: "Bob" gives 9 + 4 +
// 4 + 1 + 3 + 4 + 1 = 26, plus kWarnEntrySize.
size_t NightStepEntryAfterAt(const NightStep& step) {
  // Behind the magic, kind, length, Seq, PlayerIndex, RealName, EntryIndex,
  // NewEntry and EntryBefore.
  return kNightHead + 4 + 4 + 1 + std::min<size_t>(step.RealName.size(), 255) +
         4 + 1 + kWarnEntrySize;
}
