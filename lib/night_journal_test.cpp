// The journal's codec and reader, in process: what a stop can leave (a cut
// anywhere) is told from what no stop leaves (a byte changed, a record lost
// or counted wrong, a record of another journal).
#include "lib/night_journal.h"

#include <gtest/gtest.h>

#include "lib/record_fields.h"
#include "platform/errors.h"
#include "tests/test_support.h"

namespace {

constexpr uint64_t kSalt = 0x1122334455667788ull;

// Steps 0 and 2 leave PlayerChanged false and step 1 sets it, so a journal of three steps holds
// both forms of the 'S' record: the short one, and the one with the two 236-byte player images.
NightStep Step(int32_t seq) {
  NightStep s;
  s.Seq = seq;
  s.PlayerIndex = seq;
  s.RealName = "Real " + std::to_string(seq);
  s.EntryIndex = seq;
  PutText(s.EntryBefore.Bytes, kWarnRealName, s.RealName);
  // Copied before the one assignment below, so the two entries differ in kDaysLeft alone.
  s.EntryAfter = s.EntryBefore;
  PutInt16(s.EntryAfter.Bytes, kDaysLeft, 6);
  s.PlayerChanged = seq % 2 == 1;
  if (s.PlayerChanged) {
    PutText(s.PlayerBefore.Bytes, kPlayerRealName, s.RealName);
    s.PlayerAfter = s.PlayerBefore;
    PutInt16(s.PlayerAfter.Bytes, kStrength, 1000);
  }
  return s;
}

// OriginSalt stays kSalt whatever journal the message is encoded for. The salt given to the
// encoder goes into the checksum, not into these fields.
NightMessage Message(int32_t seq, int32_t step) {
  NightMessage m;
  m.Seq = seq;
  m.StepSeq = step;
  m.File = "LOGNOW.TXT";
  m.What = "a story";
  m.SizeBefore = 10 + seq;
  m.TailBefore = "tail";
  m.Body = "`2Story " + std::to_string(seq) + "\r\n";
  m.OriginSalt = kSalt;
  m.OriginSeq = seq;
  return m;
}

// A header carries its own salt and is checked against it, so EncodeNightHeader takes no salt
// beside it.
NightHeader Header(uint64_t salt = kSalt) {
  NightHeader h;
  h.Salt = salt;
  h.Date = "03/07/2026";
  h.Time = "1:45p";
  h.BootId = "boot-1";
  h.LordPath = "C:\\LORD";
  h.PlayerPath = "/lord/PLAYER.DAT";
  h.PlayerRecords = 3;
  return h;
}

// A committed journal of three steps and four messages, and the marks a
// stopped run wrote behind its commit; ends[i] is where record i ends.
struct Journal {
  std::string bytes;
  std::vector<size_t> ends;
  // The first byte behind the commit record. A file of exactly this length is already committed.
  size_t commit_end = 0;
  void Add(const std::string& record) {
    bytes += record;
    ends.push_back(bytes.size());
  }
};

// The records stand as 0 header, 1 step 0, 2 message 0, 3 step 1, 4 message 1, 5 step 2, 6 message
// 2, 7 message 3, 8 commit and 9 to 11 the marks. The tests below index ends by these numbers, so
// a record added or moved here shifts their cuts.
Journal MakeJournal(uint64_t salt = kSalt, bool marks = true) {
  Journal j;
  j.Add(EncodeNightHeader(Header(salt)));
  for (int32_t s = 0; s < 3; ++s) {
    j.Add(EncodeNightStep(salt, Step(s)));
    j.Add(EncodeNightMessage(salt, Message(s, s)));
  }
  // StepSeq -1 makes this a message of no step, which still takes the next number, 3, among the
  // messages.
  j.Add(EncodeNightMessage(salt, Message(3, -1)));
  j.Add(EncodeNightCommit(salt, 3, 4));
  j.commit_end = j.bytes.size();
  if (marks) {
    // The three marks tell of a run that began and finished step 0 and was placing message 0 when
    // it stopped.
    j.Add(EncodeStepBegun(salt, 0, 0));
    j.Add(EncodeNightMark(salt, NightRecordKind::kStepDone, 0));
    j.Add(EncodeMessagePlaced(salt, 0, 12, "\r\n"));
  }
  return j;
}

class NightJournal : public testing::Test {
 protected:
  // A file operation that fails stops the check: the failure names the
  // routine, the file, the DOS error and the host's own error.
  JournalShape Check(const std::string& bytes) {
    // The file is written by its full path and read back by its bare name, which works because in_
    // has made dir_ the current directory.
    WriteBytes(dir_.File("VIGILORN.JNL"), bytes);
    try {
      return CheckNightJournal(kJournalFileName);
    } catch (const ProgramStop& stop) {
      // Verdict stays kNone here, so a caller that expects another verdict fails as well.
      JournalShape failed;
      failed.Why = "stopped at " + stop.place + ": DOS error " +
                   std::to_string(stop.exit_code) + ", host error " +
                   std::to_string(stop.host_error) + " (" +
                   HostErrorText(stop.host_error) + ")";
      ADD_FAILURE() << failed.Why;
      return failed;
    }
  }
  // dir_ must be declared before in_: members are built in this order, and in_ takes its path from
  // dir_.
  ScopedTempDir dir_;
  ScopedCurrentDir in_{dir_.path()};
};

TEST_F(NightJournal, ReadsBackEveryRecordAsWritten) {
  const Journal j = MakeJournal();
  JournalShape shape = Check(j.bytes);
  EXPECT_EQ(shape.Verdict, JournalVerdict::kCommitted) << shape.Why;
  EXPECT_EQ(shape.Steps, 3);
  EXPECT_EQ(shape.Messages, 4);
  EXPECT_EQ(shape.End, static_cast<long long>(j.bytes.size()));
  EXPECT_EQ(shape.Header.Salt, kSalt);
  EXPECT_EQ(shape.Header.PlayerPath, "/lord/PLAYER.DAT");

  NightJournalReader reader;
  ASSERT_EQ(OpenNightJournal(reader, kJournalFileName), 0);
  // Every record read is encoded again into this string. Equal bytes at the end show that no field
  // was lost or altered between decoding and encoding.
  std::string again;
  NightRecord r;
  long long at = 0;
  // The loop also ends at a kBad record. The string is then shorter than the journal and the last
  // check fails.
  while (ReadNightRecord(reader, r, at) == NightRead::kRecord) {
    switch (r.Kind) {
      case NightRecordKind::kHeader:
        again += EncodeNightHeader(r.Header);
        break;
      case NightRecordKind::kStep:
        again += EncodeNightStep(kSalt, r.Step);
        break;
      case NightRecordKind::kMessage:
        again += EncodeNightMessage(kSalt, r.Message);
        break;
      case NightRecordKind::kCommit:
        again += EncodeNightCommit(kSalt, r.Steps, r.Messages);
        break;
      case NightRecordKind::kBegun:
        again += EncodeStepBegun(kSalt, r.Seq, r.Run);
        break;
      case NightRecordKind::kMessagePlaced:
        again += EncodeMessagePlaced(kSalt, r.Seq, r.At, r.Prefix);
        break;
      // The marks left over carry a Seq and nothing more; in this journal that is the 'D' mark.
      default:
        again += EncodeNightMark(kSalt, r.Kind, r.Seq);
    }
  }
  CloseNightJournal(reader);
  EXPECT_TRUE(again == j.bytes);
}

TEST_F(NightJournal, ACutAnywhereIsCutBeforeTheCommitAndWholeAfterIt) {
  const Journal j = MakeJournal();
  // Cut 0 is an empty file. A cut at commit_end leaves the whole commit and no mark, so it must
  // read as committed, and later cuts tear or drop marks only.
  for (size_t cut = 0; cut < j.bytes.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    JournalShape shape = Check(j.bytes.substr(0, cut));
    EXPECT_EQ(shape.Verdict, cut < j.commit_end ? JournalVerdict::kCut
                                                : JournalVerdict::kCommitted)
        << shape.Why;
  }
}

TEST_F(NightJournal, EveryByteChangedBeforeTheCommitIsDamage) {
  // With the marks a stopped run leaves behind the commit: a record that
  // fails its check has sound ones after it.
  const Journal j = MakeJournal();
  // The range takes in the commit itself, which counts as damaged rather than torn because the
  // marks behind it are still sound.
  for (size_t i = 0; i < j.commit_end; ++i) {
    SCOPED_TRACE("byte " + std::to_string(i));
    std::string bytes = j.bytes;
    // Flipping one bit changes the byte whatever its value, so no pass tests an unaltered journal.
    bytes[i] = static_cast<char>(bytes[i] ^ 0x20);
    JournalShape shape = Check(bytes);
    if (i < 4) {
      EXPECT_EQ(shape.Verdict, JournalVerdict::kUnknown);  // the magic
    } else {
      EXPECT_EQ(shape.Verdict, JournalVerdict::kDamaged);
      EXPECT_FALSE(shape.Why.empty());
    }
  }
  // A torn mark behind the commit is what a stop leaves: still whole.
  std::string bytes = j.bytes;
  // The end of the last record but one is where the final 'E' mark starts. Byte 12 of it is the
  // last byte of its Seq, so its checksum fails with nothing sound behind it.
  bytes[j.ends[j.ends.size() - 2] + 12] ^= 0x20;
  EXPECT_EQ(Check(bytes).Verdict, JournalVerdict::kCommitted);
}

TEST_F(NightJournal, WhatNoStopLeavesIsDamageWithItsReason) {
  const Journal j = MakeJournal();
  // Records first to last (ends: header 0, step 1, message 2, ...).
  auto without = [&](size_t first, size_t last) {
    // Drops records first to last inclusive. As ends[first - 1] is where record first starts,
    // first must be at least 1. For example, without(3, 4) joins message 0 directly to step 2, so
    // step 1 is the number found missing.
    return j.bytes.substr(0, j.ends[first - 1]) + j.bytes.substr(j.ends[last]);
  };
  struct Case {
    const char* what;
    std::string bytes;
    const char* why;
  };
  // Its records have the same fields and lengths as those of j. Step 1 taken from it differs from
  // the one it replaces in the checksum alone, so only the salt can give it away.
  Journal other = MakeJournal(0x5555);
  const Case cases[] = {
      {"a step lost, with its message", without(3, 4), "step 1 is missing"},
      {"a message lost", without(4, 4), "message 1 is missing"},
      {"counts that disagree",
       j.bytes.substr(0, j.ends[7]) + EncodeNightCommit(kSalt, 3, 5) +
           j.bytes.substr(j.commit_end),
       "its commit counts 3 steps and 5 messages, but it holds 3 and 4"},
      {"another journal's record in its place",
       j.bytes.substr(0, j.ends[2]) +
           other.bytes.substr(other.ends[2], other.ends[3] - other.ends[2]) +
           j.bytes.substr(j.ends[3]),
       "fails its check, with sound records after it"},
      {"a second header",
       j.bytes.substr(0, j.ends[1]) + EncodeNightHeader(Header()) +
           j.bytes.substr(j.ends[1]),
       "a second header"},
      {"a mark before the commit",
       j.bytes.substr(0, j.ends[1]) +
           EncodeNightMark(kSalt, NightRecordKind::kStepDone, 0) +
           j.bytes.substr(j.ends[1]),
       "a mark before the commit"},
      {"a mark of a step it does not hold",
       j.bytes + EncodeNightMark(kSalt, NightRecordKind::kStepDone, 3),
       "a mark of step 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JournalShape shape = Check(c.bytes);
    EXPECT_EQ(shape.Verdict, JournalVerdict::kDamaged);
    // Each why is only a part of the reason, so the wording around it may change without breaking
    // the test.
    EXPECT_NE(shape.Why.find(c.why), std::string::npos) << shape.Why;
  }
}

TEST_F(NightJournal, AnotherFormIsUnknownAndNothingAtAllIsCut) {
  EXPECT_EQ(Check(std::string("VJS1") + std::string(40, 'x')).Verdict,
            JournalVerdict::kUnknown);
  std::string earlier = MakeJournal().bytes;
  // Only the magic changes, and that alone must give kUnknown, although every record behind the
  // header is still sound.
  earlier[3] = '2';  // "VJN2"
  EXPECT_EQ(Check(earlier).Verdict, JournalVerdict::kUnknown);
  // An empty file exists and so counts as cut, while a name with no file at all gives kNone below.
  EXPECT_EQ(Check("").Verdict, JournalVerdict::kCut);
  // Lost to zeros in a power cut before the journal was synced.
  EXPECT_EQ(Check(std::string(300, '\0')).Verdict, JournalVerdict::kCut);
  EXPECT_EQ(CheckNightJournal("NONE.JNL").Verdict, JournalVerdict::kNone);
}

}  // namespace
