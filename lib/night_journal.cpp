// The nightly run's journal: encoding, decoding, and finishing the steps of
// a run that stopped.
#include "lib/night_journal.h"

#include <algorithm>
#include <cstring>

#include "platform/errors.h"

namespace {

constexpr char kMagic[4] = {'V', 'J', 'S', '1'};
constexpr char kDoneMagic[4] = {'V', 'J', 'D', '1'};
constexpr size_t kDoneBytes = 8;
constexpr size_t kFixedBytes =
    4 + 4 + 4 + kWarnEntrySize + 4 + 2;  // to the path

void PutLe(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
}

uint64_t GetLe(const std::string& in, size_t at, int bytes) {
  uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) {
    value =
        (value << 8) | static_cast<uint8_t>(in[at + static_cast<size_t>(i)]);
  }
  return value;
}

uint32_t Fnv1a(const char* data, size_t size) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < size; ++i) {
    hash ^= static_cast<uint8_t>(data[i]);
    hash *= 16777619u;
  }
  return hash;
}

void CheckJournalIo(int error, const char* file) {
  CheckIo(error, "FinishStoppedRun", file);
}

// Whether every byte of the record on disk is the run's: as the step found
// it or as the step leaves it. A write of the step that was cut short leaves
// a mix of the two; anything else is LORD's.
bool PlayerRecordIsOurs(const PlayerRecord& disk, const JournalStep& step) {
  for (int i = 0; i < kPlayerRecordSize; ++i) {
    if (disk.Bytes[i] != step.PlayerBefore.Bytes[i] &&
        disk.Bytes[i] != step.PlayerAfter.Bytes[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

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
  if (step.PlayerIndex >= 0) {
    append(out, step.EntryBefore);
    append(out, step.PlayerBefore);
    append(out, step.PlayerAfter);
  }
  uint32_t length = static_cast<uint32_t>(out.size() + 4);
  std::string length_bytes;
  PutLe(length_bytes, length, 4);
  out.replace(4, 4, length_bytes);
  PutLe(out, Fnv1a(out.data(), out.size()), 4);
  return out;
}

std::vector<JournalStep> DecodeJournal(const std::string& bytes) {
  auto take = [](const std::string& s, size_t at, auto& record) {
    std::memcpy(record.Bytes.data(), s.data() + at, record.Bytes.size());
  };
  std::vector<JournalStep> steps;
  size_t at = 0;
  while (bytes.size() - at >= kDoneBytes) {
    if (std::memcmp(bytes.data() + at, kDoneMagic, sizeof kDoneMagic) == 0) {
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
    if (length < kFixedBytes + 4 || length > bytes.size() - at) break;
    if (Fnv1a(bytes.data() + at, length - 4) !=
        GetLe(bytes, at + length - 4, 4)) {
      break;
    }
    std::string s = bytes.substr(at, length);
    JournalStep step;
    step.EntryIndex = static_cast<int32_t>(GetLe(s, 8, 4));
    take(s, 12, step.EntryAfter);
    step.PlayerIndex = static_cast<int32_t>(GetLe(s, 12 + kWarnEntrySize, 4));
    size_t path = GetLe(s, 16 + kWarnEntrySize, 2);
    size_t p = kFixedBytes;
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
    if (!steps.empty()) steps.back().Done = true;
    steps.push_back(std::move(step));
    at += length;
  }
  return steps;
}

void AppendJournalStep(JournalWriter& journal, const JournalStep& step) {
  if (!journal.Open) {
    CheckIo(RecOpen(journal.File, kJournalFileName, 1, RecordMode::kCreate),
            "SaveWarning", kJournalFileName);
    journal.Open = true;
  }
  std::string bytes = EncodeJournalStep(step);
  CheckIo(RecWriteBytes(journal.File,
                        reinterpret_cast<const uint8_t*>(bytes.data()),
                        bytes.size()),
          "SaveWarning", kJournalFileName);
  CheckIo(RecSync(journal.File), "SaveWarning", kJournalFileName);
}

void MarkJournalStepDone(JournalWriter& journal, int32_t entry_index) {
  std::string mark(kDoneMagic, sizeof kDoneMagic);
  PutLe(mark, static_cast<uint32_t>(entry_index), 4);
  // Not synced: the mark matters after a stop, when the system still has
  // what was written; after a power cut the step is judged by PLAYER.DAT.
  CheckIo(
      RecWriteBytes(journal.File, reinterpret_cast<const uint8_t*>(mark.data()),
                    mark.size()),
      "SaveWarning", kJournalFileName);
}

void ClearJournal(JournalWriter& journal) {
  if (!journal.Open) return;
  CheckIo(RecSeek(journal.File, 0), "SaveWarning", kJournalFileName);
  CheckIo(RecTruncate(journal.File), "SaveWarning", kJournalFileName);
  CheckIo(RecSync(journal.File), "SaveWarning", kJournalFileName);
}

void RemoveJournal(JournalWriter& journal) {
  if (!journal.Open) return;
  journal.Open = false;
  CheckIo(RecClose(journal.File), "SaveWarning", kJournalFileName);
  CheckIo(FileDelete(kJournalFileName), "SaveWarning", kJournalFileName);
}

bool StoppedRunLeftWork() {
  int probe = FileProbe(kJournalFileName);
  if (probe == kDosFileNotFound || probe == kDosPathNotFound) return false;
  CheckJournalIo(probe, kJournalFileName);
  return true;
}

std::vector<StepPlan> PlanStoppedRun() {
  std::vector<StepPlan> plans;
  if (!StoppedRunLeftWork()) return plans;
  std::string bytes;
  CheckJournalIo(FileReadAll(kJournalFileName, bytes), kJournalFileName);
  for (JournalStep& step : DecodeJournal(bytes)) {
    StepPlan plan;
    plan.Step = std::move(step);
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

void FinishStoppedRun() {
  if (!StoppedRunLeftWork()) return;
  std::vector<StepPlan> plans = PlanStoppedRun();
  RecordFile list;
  bool list_open = false;
  for (const StepPlan& plan : plans) {
    const JournalStep& step = plan.Step;
    if (!list_open) {
      int error =
          RecOpen(list, kWarnFileName, kWarnEntrySize, RecordMode::kReadWrite);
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
        CheckJournalIo(RecSync(players), "PLAYER.DAT");
        CheckJournalIo(RecClose(players), "PLAYER.DAT");
      }
      CheckJournalIo(RecSeek(list, step.EntryIndex), kWarnFileName);
      CheckJournalIo(RecWrite(list, step.EntryAfter.Bytes.data()),
                     kWarnFileName);
    } else {
      CheckJournalIo(RecSeek(list, step.EntryIndex), kWarnFileName);
      CheckJournalIo(RecWrite(list, step.EntryBefore.Bytes.data()),
                     kWarnFileName);
    }
  }
  if (list_open) {
    CheckJournalIo(RecSync(list), kWarnFileName);
    CheckJournalIo(RecClose(list), kWarnFileName);
  }
  CheckJournalIo(FileDelete(kJournalFileName), kJournalFileName);
}
