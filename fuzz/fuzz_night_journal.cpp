// The nightly run's redo log, VIGILORN.JNL, over any bytes: every record
// decodes or is refused, a decoded record encodes back to exactly its
// bytes, the reader of the file finds the same records as the decoder, and
// laying the journal over a warning list never makes an entry of zeros in
// front of the list's end.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "lib/night_journal.h"
#include "lib/stopped_night.h"

namespace {

std::string Encode(uint64_t salt, const NightRecord& r) {
  switch (r.Kind) {
    case NightRecordKind::kHeader:
      return EncodeNightHeader(r.Header);
    case NightRecordKind::kStep:
      return EncodeNightStep(salt, r.Step);
    case NightRecordKind::kMessage:
      return EncodeNightMessage(salt, r.Message);
    case NightRecordKind::kCommit:
      return EncodeNightCommit(salt, r.Steps, r.Messages);
    case NightRecordKind::kBegun:
      return EncodeStepBegun(salt, r.Seq, r.Run);
    case NightRecordKind::kMessagePlaced:
      return EncodeMessagePlaced(salt, r.Seq, r.At, r.Prefix);
    default:
      return EncodeNightMark(salt, r.Kind, r.Seq);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshScratchDir();
  QuietConsole();
  size_t at = 0, records = 0;
  NightRecord record;
  size_t length = 0;
  uint64_t salt = 0;
  while (at < size &&
         DecodeNightRecord(salt, data + at, size - at, record, length)) {
    FUZZ_CHECK(length > 0 && length <= size - at);
    if (at == 0 && record.Kind == NightRecordKind::kHeader) {
      salt = record.Header.Salt;
    }
    std::string again = Encode(salt, record);
    FUZZ_CHECK(again ==
               std::string(reinterpret_cast<const char*>(data + at), length));
    at += length;
    ++records;
  }
  std::string bytes(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(WriteHostFile(kJournalFileName, bytes));
  size_t read = 0;
  std::string list(3 * kWarnEntrySize, 'x');
  const bool stopped = StoppedAsAProgramStops([&] {
    NightJournalReader reader;
    FUZZ_CHECK(OpenNightJournal(reader, kJournalFileName) == 0);
    long long where = 0;
    while (ReadNightRecord(reader, record, where) == NightRead::kRecord) {
      ++read;
    }
    CloseNightJournal(reader);
    FUZZ_CHECK(read == records);
    CheckNightJournal(kJournalFileName);  // any bytes: a verdict, no crash
    LayPendingJournalOverList(list);
  });
  // Reading the journal never changes it, whether or not it stopped.
  FUZZ_CHECK(ReadHostFile(kJournalFileName) == bytes);
  if (stopped) return 0;
  FUZZ_CHECK(list.size() % kWarnEntrySize == 0);
  for (size_t i = 0; i < 3 * kWarnEntrySize && i < list.size(); ++i) {
    // An entry laid over the list is written whole, in place or behind it.
    if (list.compare(i / kWarnEntrySize * kWarnEntrySize, kWarnEntrySize,
                     std::string(kWarnEntrySize, '\0')) == 0) {
      FUZZ_CHECK(false);
    }
  }
  return 0;
}
