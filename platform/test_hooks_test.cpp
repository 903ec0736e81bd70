// The test builds' power cut, LORD's writes during a run and a file whose
// every write fails: the states a cut leaves, exactly, since every sweep
// that cuts the power trusts them.
#include "platform/test_hooks.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/files.h"
#include "tests/test_support.h"

namespace {

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

void WriteAt(RecordFile& f, int64_t at, const std::string& bytes) {
  ASSERT_EQ(RecSeek(f, at), 0);
  ASSERT_EQ(RecWriteBytes(f, reinterpret_cast<const uint8_t*>(bytes.data()),
                          bytes.size()),
            0);
}

// Changes 1 to 5, then a sixth at which the environment's cut comes: A.DAT
// gets "XY" at 2 and is synced, then "Q" at 0; B.TXT "new" appended; A.DAT
// "Z" appended.
void MakeChanges(const ScopedTempDir& dir) {
  RecordFile a;
  ASSERT_EQ(RecOpen(a, dir.File("A.DAT"), 1, RecordMode::kReadWrite), 0);
  WriteAt(a, 2, "XY");
  ASSERT_EQ(RecSync(a), 0);
  WriteAt(a, 0, "Q");
  TextFile b;
  ASSERT_EQ(TextOpen(b, dir.File("B.TXT"), TextMode::kAppend), 0);
  ASSERT_EQ(TextWrite(b, "new\r\n"), 0);
  ASSERT_EQ(TextClose(b), 0);
  WriteAt(a, 10, "Z");
  WriteAt(a, 0, "!");
}

struct CutRun {
  std::string a, b;  // what the files hold after it
  std::string listed;
  std::string lord_told;
};

CutRun Cut(const std::string& action, const std::string& lord_writes = "") {
  ScopedTempDir dir;
  WriteBytes(dir.File("A.DAT"), "0123456789");
  WriteBytes(dir.File("B.TXT"), "old\r\n");
  const std::string listed = dir.File("listed"), told = dir.File("told");
  EXPECT_EXIT(
      {
        setenv("VGL_FAULT", ("6:" + action).c_str(), 1);
        setenv("VGL_POWER_WRITES", listed.c_str(), 1);
        if (!lord_writes.empty()) {
          setenv("VGL_LORD", "3", 1);
          setenv("VGL_LORD_DONE", told.c_str(), 1);
          std::string writes;
          for (char c : lord_writes) writes += c == '|' ? '\n' : c;
          std::string with_dir;
          size_t at = 0;
          while (at < writes.size()) {
            size_t end = writes.find('\n', at);
            if (end == std::string::npos) end = writes.size();
            with_dir += dir.File(writes.substr(at, end - at)) + "\n";
            at = end + 1;
          }
          setenv("VGL_LORD_WRITES", with_dir.c_str(), 1);
        }
        FaultsReset();
        MakeChanges(dir);
        std::_Exit(1);  // the cut never came
      },
      testing::KilledBySignal(SIGKILL), "");
  CutRun r;
  r.a = ReadBytes(dir.File("A.DAT"));
  r.b = ReadBytes(dir.File("B.TXT"));
  r.listed = ReadBytes(listed);
  bool any = false;
  r.lord_told = ReadBytes(told, &any);
  for (size_t at;
       (at = r.listed.find(dir.path() + "/")) != std::string::npos;) {
    r.listed.erase(at, dir.path().size() + 1);
  }
  for (size_t at;
       (at = r.lord_told.find(dir.path() + "/")) != std::string::npos;) {
    r.lord_told.erase(at, dir.path().size() + 1);
  }
  return r;
}

}  // namespace

TEST(PowerCut, EveryStateOfTheChangesNotSynced) {
  const std::string synced = "01XY456789";
  const std::string b_new = "old\r\nnew\r\n";
  struct Case {
    const char* action;
    std::string a, b;
  };
  const Case cases[] = {
      {"power", synced, "old\r\n"},
      {"power=b.txt", "Q1XY456789Z", "old\r\n"},
      {"power-lose=1", synced + "Z", b_new},  // "Q" lost: "0" back
      {"power-lose=3", "Q1XY456789", b_new},
      {"power-keep=2", synced, b_new},
      {"power-hole=2", synced, std::string("old\r\n") + std::string(5, '\0')},
      {"power-hole=3", synced + std::string(1, '\0'), "old\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    CutRun r = Cut(c.action);
    EXPECT_EQ(r.a, c.a);
    EXPECT_EQ(r.b, c.b);
    EXPECT_EQ(r.listed,
              "1 write 0 1 A.DAT\n2 append 5 5 B.TXT\n3 append 10 1 A.DAT\n");
  }
  // Each seed keeps some subset of the three, and the seeds do not all
  // keep the same one.
  std::set<std::string> states;
  for (int seed = 1; seed <= 6; ++seed) {
    CutRun r = Cut("power-random=" + std::to_string(seed));
    EXPECT_TRUE(r.a == synced || r.a == "Q1XY456789" || r.a == synced + "Z" ||
                r.a == "Q1XY456789Z")
        << r.a;
    EXPECT_TRUE(r.b == "old\r\n" || r.b == b_new) << r.b;
    states.insert(r.a + r.b);
  }
  EXPECT_GT(states.size(), 1u);
}

// LORD writes after change 3: a line appended to B.TXT before the run's
// own append, and a byte of A.DAT. A cut loses none of LORD's bytes.
TEST(PowerCut, LordsWritesAreNeverLost) {
  CutRun r =
      Cut("power", "B.TXT\tend\t" + Hex("L\r\n") + "|A.DAT\t5\t" + Hex("W"));
  EXPECT_EQ(r.a, "01XY4W6789");
  EXPECT_EQ(r.b, "old\r\nL\r\n");
  EXPECT_EQ(r.lord_told, "3 5 B.TXT\n3 10 A.DAT\n");
  r = Cut("power-keep=2", "B.TXT\tempty\t");
  EXPECT_EQ(r.b, "new\r\n");
}

TEST(FailFile, EveryWriteOfTheFileFails) {
  ScopedTempDir dir;
  WriteBytes(dir.File("B.TXT"), "old\r\n");
  setenv("VGL_FAIL_FILE", "b.txt", 1);
  FaultsReset();
  TextFile b;
  ASSERT_EQ(TextOpen(b, dir.File("B.TXT"), TextMode::kAppend), 0);
  EXPECT_EQ(TextWrite(b, "new\r\n"), 0);
  EXPECT_NE(TextClose(b), 0);
  EXPECT_EQ(ReadBytes(dir.File("B.TXT")), "old\r\n");
  EXPECT_EQ(FileReplace(dir.File("C.TXT"), "c"), 0);
  unsetenv("VGL_FAIL_FILE");
  FaultsReset();
  EXPECT_EQ(FileReplace(dir.File("B.TXT"), "b"), 0);
  EXPECT_EQ(ReadBytes(dir.File("B.TXT")), "b");
}

TEST(ChangeLog, EveryChangeInTurnWithItsFile) {
  ScopedTempDir dir;
  WriteBytes(dir.File("A.DAT"), "0123456789");
  WriteBytes(dir.File("B.TXT"), "old\r\n");
  setenv("VGL_CHANGE_LOG", dir.File("changes").c_str(), 1);
  FaultsReset();
  MakeChanges(dir);
  unsetenv("VGL_CHANGE_LOG");
  FaultsReset();
  const std::string a = dir.File("A.DAT"), b = dir.File("B.TXT");
  EXPECT_EQ(ReadBytes(dir.File("changes")),
            "1 write 2 " + a + "\n2 sync 0 " + a + "\n3 write 1 " + a +
                "\n4 write 5 " + b + "\n5 write 1 " + a + "\n6 write 1 " + a +
                "\n");
}
