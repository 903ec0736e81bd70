// Tests of the file layer on every host (under wine for Windows): the undo
// of a write that fails at the host call, read and open faults, and the
// power cut of test builds, through the fault points that sit at the
// primitives.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include "platform/errors.h"
#include "platform/test_hooks.h"
#include "tests/memory_host.h"
#include "tests/test_support.h"

namespace {

void SetEnv(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  if (value.empty()) {
    unsetenv(name);
  } else {
    setenv(name, value.c_str(), 1);
  }
#endif
}

// The fault points as VGL_FAULT and VGL_FAULT_OPS say while the value
// lives; counted afresh from its start.
class ScopedFault {
 public:
  ScopedFault(const std::string& fault, const std::string& ops) {
    SetEnv("VGL_FAULT", fault);
    SetEnv("VGL_FAULT_OPS", ops);
    FaultsReset();
  }
  ~ScopedFault() {
    SetEnv("VGL_FAULT", "");
    SetEnv("VGL_FAULT_OPS", "");
    FaultsReset();
  }
  ScopedFault(const ScopedFault&) = delete;
  ScopedFault& operator=(const ScopedFault&) = delete;
};

// How a process stopped at a fault point (kill or power) ends.
bool StoppedAtFault(int status) {
#ifdef _WIN32
  return status == 137;
#else
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
#endif
}

std::string Bytes(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace

TEST(FileFaults, AFailedRecordWriteIsUndone) {
  // Over a whole record, over a fragment it lengthens, and past the end:
  // the write fails at once or after half of it, and the file is as it was.
  struct Case {
    const char* what;
    std::string before;
    int64_t index;
  } const cases[] = {
      {"over a record", "aaaabbbb", 1},
      {"over a fragment", "aaaabb", 1},
      {"past the end", "aaaa", 1},
  };
  const uint8_t record[4] = {'x', 'y', 'z', 'w'};
  for (const Case& c : cases) {
    for (const char* action : {"1:enospc", "1:short", "1:eio"}) {
      ScopedTempDir dir;
      WriteBytes(dir.File("RECS.DAT"), c.before);
      RecordFile f;
      ASSERT_EQ(RecOpen(f, dir.File("RECS.DAT"), 4, RecordMode::kReadWrite), 0);
      ASSERT_EQ(RecSeek(f, c.index), 0);
      {
        ScopedFault fault(action, "write");
        EXPECT_EQ(RecWrite(f, record), 101) << c.what << " " << action;
      }
      EXPECT_FALSE(LastHostErrorText().empty());
      EXPECT_EQ(RecClose(f), 0);
      EXPECT_EQ(ReadBytes(dir.File("RECS.DAT")), c.before)
          << c.what << " " << action;
    }
  }
  // RecWriteOver puts back the bytes it was told were there.
  ScopedTempDir dir;
  WriteBytes(dir.File("RECS.DAT"), "aaaabb");
  RecordFile f;
  ASSERT_EQ(RecOpen(f, dir.File("RECS.DAT"), 4, RecordMode::kReadWrite), 0);
  ASSERT_EQ(RecSeek(f, 1), 0);
  const uint8_t old[2] = {'b', 'b'};
  {
    ScopedFault fault("1:short", "write");
    EXPECT_EQ(RecWriteOver(f, record, old, sizeof old), 101);
  }
  EXPECT_EQ(RecClose(f), 0);
  EXPECT_EQ(ReadBytes(dir.File("RECS.DAT")), "aaaabb");
}

TEST(FileFaults, AFailedAppendIsTakenBackWithItsCtrlZ) {
  // The write of the text fails (whole or half), or the cut of the Ctrl-Z
  // it replaces does: the file keeps its bytes, Ctrl-Z and all.
  struct Case {
    const char* fault;
    const char* ops;
  } const cases[] = {
      {"1:enospc", "write"},
      {"1:short", "write"},
      {"1:enospc", "truncate"},
  };
  for (const Case& c : cases) {
    for (const std::string before : {"old\r\n\x1a", "unended", ""}) {
      ScopedTempDir dir;
      WriteBytes(dir.File("NEWS.TXT"), before);
      TextFile f;
      ASSERT_EQ(TextOpen(f, dir.File("NEWS.TXT"), TextMode::kAppend), 0);
      EXPECT_EQ(TextWriteLine(f, "a new line of news"), 0);
      {
        ScopedFault fault(c.fault, c.ops);
        int rc = TextClose(f);
        // An append to an empty file cuts nothing: no truncate to fail.
        bool cuts = before.find('\x1a') != std::string::npos;
        if (std::string(c.ops) == "truncate" && !cuts) {
          EXPECT_EQ(rc, 0);
          continue;
        }
        EXPECT_EQ(rc, 101) << c.fault << " " << c.ops << " " << before;
      }
      EXPECT_EQ(ReadBytes(dir.File("NEWS.TXT")), before)
          << c.fault << " " << c.ops;
    }
  }
}

TEST(FileFaults, ReadsAndOpensFailOnlyWhenNamed) {
  ScopedTempDir dir;
  WriteBytes(dir.File("PLAYER.DAT"), "aaaabbbb");
  std::string contents;
  // Without read or open among the kinds, neither is counted: the first
  // point is the replace's write.
  {
    ScopedFault fault("1:eio", "");
    EXPECT_EQ(FileReadAll(dir.File("PLAYER.DAT"), contents), 0);
    EXPECT_EQ(contents, "aaaabbbb");
    EXPECT_EQ(FileReplace(dir.File("PLAYER.DAT"), "cccc"), 101);
  }
  EXPECT_EQ(ReadBytes(dir.File("PLAYER.DAT")), "aaaabbbb");
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"PLAYER.DAT"});
  {
    ScopedFault fault("1:eio", "read");
    EXPECT_EQ(FileReadAll(dir.File("PLAYER.DAT"), contents), 100);
    EXPECT_EQ(contents, "");
  }
  {
    ScopedFault fault("2:eio", "read");
    RecordFile f;
    ASSERT_EQ(RecOpen(f, dir.File("PLAYER.DAT"), 4, RecordMode::kReadOnly), 0);
    uint8_t record[4];
    EXPECT_EQ(RecRead(f, record), 0);
    EXPECT_EQ(Bytes(record, 4), "aaaa");
    EXPECT_EQ(RecRead(f, record), 100);
    EXPECT_EQ(RecClose(f), 0);
  }
  {
    ScopedFault fault("1:enospc", "open");
    TextFile f;
    EXPECT_EQ(TextOpen(f, dir.File("PLAYER.DAT"), TextMode::kRead), 101);
    EXPECT_FALSE(TextIsOpen(f));
    RecordFile r;
    EXPECT_EQ(RecOpen(r, dir.File("PLAYER.DAT"), 4, RecordMode::kReadOnly), 0);
    EXPECT_EQ(RecClose(r), 0);
  }
  // A record write whose read of the old bytes failed cannot put them
  // back, but the write itself goes on.
  {
    ScopedFault fault("1:eio", "read");
    RecordFile f;
    ASSERT_EQ(RecOpen(f, dir.File("PLAYER.DAT"), 4, RecordMode::kReadWrite), 0);
    const uint8_t record[4] = {'z', 'z', 'z', 'z'};
    EXPECT_EQ(RecWrite(f, record), 0);
    EXPECT_EQ(RecClose(f), 0);
  }
  EXPECT_EQ(ReadBytes(dir.File("PLAYER.DAT")), "zzzzbbbb");
}

TEST(FileFaults, APowerCutLosesWhatWasNotSynced) {
  // A death test's child on Windows runs the test again from its start; it
  // takes the parent's directory, named in the environment.
  std::optional<ScopedTempDir> own;
  const char* parent = std::getenv("VGL_TEST_POWER_DIR");
  if (parent == nullptr || *parent == '\0') own.emplace();
  const std::string path = own ? own->path() : std::string(parent);
  SetEnv("VGL_TEST_POWER_DIR", path);
  auto file = [&](const char* name) { return path + "/" + name; };
  WriteBytes(file("WARN.DAT"), "aaaa");
  WriteBytes(file("MAIL.TXT"), "old\r\n");
  // Record 1 written and synced, record 2 written, then the power goes at
  // the next write (to the mail): the records keep what was synced, the
  // mail what it held before.
  auto night = [&] {
    RecordFile f;
    if (RecOpen(f, file("WARN.DAT"), 4, RecordMode::kReadWrite) != 0) {
      std::_Exit(90);
    }
    const uint8_t one[4] = {'1', '1', '1', '1'};
    const uint8_t two[4] = {'2', '2', '2', '2'};
    RecSeek(f, 1);
    RecWrite(f, one);
    RecSync(f);
    RecWrite(f, two);
    TextFile mail;
    TextOpen(mail, file("MAIL.TXT"), TextMode::kAppend);
    TextWriteLine(mail, "new mail");
    TextFlush(mail);
    TextWriteLine(mail, "more mail");
    TextClose(mail);
    std::_Exit(91);
  };
  struct Case {
    const char* fault;
    std::string warn;  // what WARN.DAT holds after the cut
    std::string mail;
  } const cases[] = {
      {"4:power", "aaaa1111", "old\r\n"},
      {"4:power=warn.dat", "aaaa1111", "old\r\nnew mail\r\n"},
      {"4:power=MAIL.TXT", "aaaa11112222", "old\r\n"},
      {"3:kill", "aaaa11112222", "old\r\n"},
  };
  for (const Case& c : cases) {
    WriteBytes(file("WARN.DAT"), "aaaa");
    WriteBytes(file("MAIL.TXT"), "old\r\n");
    EXPECT_EXIT(
        {
          ScopedFault fault(c.fault, "write");
          night();
        },
        StoppedAtFault, "")
        << c.fault;
    EXPECT_EQ(ReadBytes(file("WARN.DAT")), c.warn) << c.fault;
    EXPECT_EQ(ReadBytes(file("MAIL.TXT")), c.mail) << c.fault;
  }
  SetEnv("VGL_TEST_POWER_DIR", "");
}

// A file kept open to append while another program writes it: each look
// at its end again follows what is there now (its length, an unended last
// line, a Ctrl-Z), and one nobody wrote goes on from where it was left.
TEST(TextAppendAgain, EachAppendGoesByTheEndAsItIsThen) {
  ScopedTempDir dir;
  const std::string name = dir.File("NEWS.TXT");
  WriteBytes(name, "one\r\n");
  TextFile f;
  ASSERT_EQ(TextOpen(f, name, TextMode::kAppend), 0);
  ASSERT_EQ(TextWrite(f, "two\r\n"), 0);
  ASSERT_EQ(TextFlush(f), 0);
  ASSERT_EQ(TextAppendAgain(f), 0);
  ASSERT_EQ(TextWrite(f, "three\r\n"), 0);
  ASSERT_EQ(TextFlush(f), 0);
  // Another program: an unended line, then a Ctrl-Z.
  WriteBytes(name, ReadBytes(name) + "lord");
  ASSERT_EQ(TextAppendAgain(f), 0);
  ASSERT_EQ(TextWrite(f, "four\r\n"), 0);
  ASSERT_EQ(TextFlush(f), 0);
  WriteBytes(name, ReadBytes(name) + "\x1a");
  ASSERT_EQ(TextAppendAgain(f), 0);
  ASSERT_EQ(TextWrite(f, "five\r\n"), 0);
  ASSERT_EQ(TextClose(f), 0);
  EXPECT_EQ(ReadBytes(name), "one\r\ntwo\r\nthree\r\nlord\r\nfour\r\nfive\r\n");
}

TEST(FileCheckWritable, TellsWhatAWriteWouldMeetAndChangesNothing) {
  ScopedTempDir dir;
  WriteBytes(dir.File("CONFIG.DAT"), "x");
  WriteBytes(dir.File("LOCKED.DAT"), "x");
  ASSERT_TRUE(SetMode(dir.File("LOCKED.DAT"), 0444));
  ASSERT_TRUE(MakeDir(dir.File("LORD")));
  struct Case {
    const char* name;
    int error;
  } const cases[] = {
      {"CONFIG.DAT", 0},
      {"config.dat", 0},
      {"NEW.DAT", 0},
      {"LORD\\NEW.DAT", 0},
      {"LORD", 5},
      {"NODIR\\NEW.DAT", 3},
      // Root may write a read-only file.
      {"LOCKED.DAT", RunningAsRoot() ? 0 : 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileCheckWritable(dir.path() + "\\" + c.name), c.error) << c.name;
  }
  EXPECT_EQ(Listing(dir.path()),
            (std::vector<std::string>{"CONFIG.DAT", "LOCKED.DAT", "LORD"}));
  EXPECT_EQ(ReadBytes(dir.File("CONFIG.DAT")), "x");
  SetMode(dir.File("LOCKED.DAT"), 0644);
}

// A name that holds a NUL, which no host name can hold, names no file at
// all: never the file its part before the NUL names. Looks find nothing,
// and nothing can be made, written, replaced or removed under it.
TEST(FileNames, ANameHoldingANulNamesNoFile) {
  ScopedTempDir dir;
  WriteBytes(dir.File("CONFIG"), "x");
  ASSERT_TRUE(MakeDir(dir.File("LORD")));
  WriteBytes(dir.File("LORD/MAINT.BAT"), "y");
  for (const std::string& tail : {std::string("CONFIG\0.DAT", 11),
                                  std::string("LORD\0\0\\MAINT.BAT", 16)}) {
    const std::string name = dir.path() + "\\" + tail;
    SCOPED_TRACE(tail);
    EXPECT_NE(FileProbe(name), kDosOk);
    TextFile text;
    EXPECT_NE(TextOpen(text, name, TextMode::kRead), kDosOk);
    EXPECT_NE(TextOpen(text, name, TextMode::kAppend), kDosOk);
    EXPECT_NE(TextOpen(text, name, TextMode::kCreate), kDosOk);
    RecordFile records;
    EXPECT_NE(RecOpen(records, name, 4, RecordMode::kReadWrite), kDosOk);
    EXPECT_NE(RecOpen(records, name, 4, RecordMode::kCreate), kDosOk);
    EXPECT_NE(FileReplace(name, "new"), kDosOk);
    EXPECT_NE(FileAppendReplacing(name, "new"), kDosOk);
    FileDelete(name);
    std::string read;
    EXPECT_NE(FileReadAll(name, read), kDosOk);
  }
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"CONFIG", "LORD"}));
  EXPECT_EQ(ReadBytes(dir.File("CONFIG")), "x");
  EXPECT_EQ(ReadBytes(dir.File("LORD/MAINT.BAT")), "y");
  EXPECT_EQ(Listing(dir.File("LORD")), std::vector<std::string>{"MAINT.BAT"});
}

// A replace writes the new file beside the old one: a file that may be
// written in a directory that may not be is no file a replace can make.
TEST(FileCheckReplaceable, NeedsTheFileAndItsDirectoryWritable) {
  SKIP_UNLESS_POSIX_HOST("directory modes are POSIX's");
  ScopedTempDir dir;
  ASSERT_TRUE(MakeDir(dir.File("OPEN")));
  ASSERT_TRUE(MakeDir(dir.File("SHUT")));
  WriteBytes(dir.File("OPEN/CONFIG.DAT"), "x");
  WriteBytes(dir.File("SHUT/CONFIG.DAT"), "x");
  ASSERT_TRUE(SetMode(dir.File("SHUT"), 0555));
  const int denied = RunningAsRoot() ? 0 : 5;  // root may write anything
  struct Case {
    const char* name;
    int writable;
    int replaceable;
  } const cases[] = {
      {"OPEN\\CONFIG.DAT", 0, 0},      {"OPEN\\NEW.DAT", 0, 0},
      {"SHUT\\CONFIG.DAT", 0, denied}, {"SHUT\\NEW.DAT", denied, denied},
      {"NODIR\\CONFIG.DAT", 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = dir.path() + "\\" + c.name;
    EXPECT_EQ(FileCheckWritable(name), c.writable);
    EXPECT_EQ(FileCheckReplaceable(name), c.replaceable);
  }
  SetMode(dir.File("SHUT"), 0755);
  EXPECT_EQ(Listing(dir.File("SHUT")), std::vector<std::string>{"CONFIG.DAT"});
}

// ---- Every fault point of a replace, every kind, in memory and on the host.

namespace {

const std::string kOldConfig = "old config\r\n";
const std::string kNewConfig = "the new config, longer than the old\r\n";

// What FILE.DAT holds after a replace stopped at the K-th point, for K = 1
// on up to the first run that meets no point; stop is the fault of point K
// and gives what the file holds then.
std::vector<std::string> SweepReplace(
    const std::string& file,
    const std::function<std::string(int k, bool& met)>& stop) {
  std::vector<std::string> held;
  for (int k = 1; k < 50; ++k) {
    bool met = true;
    std::string bytes = stop(k, met);
    if (!met) {
      EXPECT_EQ(bytes, kNewConfig) << file;
      return held;
    }
    held.push_back(bytes);
  }
  ADD_FAILURE() << "no end to the points";
  return held;
}

// A failed replace leaves the old file or, once renamed, the new one, and
// no temporary; a replace after it works.
std::vector<std::string> SweepFailures(
    const std::string& dir, const char* kind,
    const std::function<std::string()>& read,
    const std::function<std::vector<std::string>()>& names,
    const std::function<void()>& reset) {
  const std::string file = dir + "/FILE.DAT";
  return SweepReplace(file, [&](int k, bool& met) {
    reset();
    int rc;
    {
      ScopedFault fault(std::to_string(k) + ":" + kind, "");
      rc = FileReplace(file, kNewConfig);
    }
    met = rc != kDosOk;
    std::string bytes = read();
    EXPECT_EQ(names(), std::vector<std::string>{"FILE.DAT"}) << kind << k;
    if (met) {
      EXPECT_EQ(FileReplace(file, kNewConfig), kDosOk) << kind << k;
      EXPECT_EQ(read(), kNewConfig) << kind << k;
    }
    return bytes;
  });
}

#ifdef _WIN32
const char* const kMemoryDir = "C:\\MEM";
#else
const char* const kMemoryDir = "/mem";
#endif

const std::vector<std::string> kAtRename = {kOldConfig, kOldConfig, kOldConfig,
                                            kNewConfig};
const char* const kFailureKinds[] = {"enospc", "eio", "short"};

TEST(FileReplaceSweep, InMemoryEveryPointEveryKind) {
  auto start = std::chrono::steady_clock::now();
  MemoryHost mem;
  mem.MakeDirectory(kMemoryDir);
  const std::string dir = kMemoryDir;
  const std::string file = dir + "/FILE.DAT";
  auto read = [&] { return mem.Bytes(file).value_or("(none)"); };
  auto names = [&] { return mem.Names(dir); };
  auto reset = [&] { mem.PutFile(file, kOldConfig); };
  for (const char* kind : kFailureKinds) {
    // The temporary written, synced, renamed over the file, the directory
    // synced: a failure before the rename keeps the old file.
    EXPECT_EQ(SweepFailures(dir, kind, read, names, reset), kAtRename) << kind;
  }
  // The power goes at each point (the call there not made): the file is
  // the old one until the directory's sync has made the rename durable.
  std::vector<std::string> cut = SweepReplace(file, [&](int k, bool& met) {
    reset();
    met = false;
    try {
      ScopedFault fault(std::to_string(k) + ":throw", "");
      EXPECT_EQ(FileReplace(file, kNewConfig), kDosOk);
    } catch (const std::runtime_error&) {
      met = true;
    }
    mem.PowerCut();
    std::string held = read();
    if (met) {
      // What the machine finds as it comes back: the old file, perhaps a
      // temporary beside it, which the next replace takes over.
      EXPECT_EQ(FileReplace(file, kNewConfig), kDosOk) << k;
      EXPECT_EQ(read(), kNewConfig) << k;
      mem.PowerCut();
      EXPECT_EQ(read(), kNewConfig) << k;
      mem.PutFile(file, kOldConfig);
      EXPECT_EQ(FileReplace(file, kNewConfig), kDosOk) << k;
      EXPECT_EQ(names(), std::vector<std::string>{"FILE.DAT"}) << k;
    }
    return held;
  });
  // Until the directory's sync has made the rename durable, a cut loses
  // it: every cut keeps the old file.
  EXPECT_EQ(cut, std::vector<std::string>(4, kOldConfig));
  std::cout << "in memory: "
            << std::chrono::duration<double, std::milli>(
                   std::chrono::steady_clock::now() - start)
                   .count()
            << " ms\n";
}

// The same failures on the host's own files give the same outcomes.
TEST(FileReplaceSweep, TheHostsOwnFilesGiveTheSame) {
  ScopedTempDir tmp;
  const std::string file = tmp.File("FILE.DAT");
  auto read = [&] { return ReadBytes(file); };
  auto names = [&] { return Listing(tmp.path()); };
  auto reset = [&] { WriteBytes(file, kOldConfig); };
  auto start = std::chrono::steady_clock::now();
  for (const char* kind : kFailureKinds) {
    EXPECT_EQ(SweepFailures(tmp.path(), kind, read, names, reset), kAtRename)
        << kind;
  }
  std::cout << "host files in process: "
            << std::chrono::duration<double, std::milli>(
                   std::chrono::steady_clock::now() - start)
                   .count()
            << " ms\n";
}

// A power cut as a real process meets it at each point: the test builds'
// cut loses unsynced writes but keeps a rename made, so a cut at the
// directory's sync keeps the new file (the in-memory host, truer to a
// POSIX disk, loses the rename there).
TEST(FileReplaceSweep, APowerCutInARealProcess) {
  // A death test's child on Windows runs the test again from its start; it
  // takes the parent's directory, named in the environment.
  std::optional<ScopedTempDir> own;
  const char* parent = std::getenv("VGL_TEST_POWER_DIR");
  if (parent == nullptr || *parent == '\0') own.emplace();
  const std::string dir = own ? own->path() : std::string(parent);
  SetEnv("VGL_TEST_POWER_DIR", dir);
  const std::string file = dir + "/FILE.DAT";
  auto start = std::chrono::steady_clock::now();
  std::vector<std::string> held;
  for (int k = 1; k <= 4; ++k) {
    WriteBytes(file, kOldConfig);
    EXPECT_EXIT(
        {
          ScopedFault fault(std::to_string(k) + ":power", "");
          FileReplace(file, kNewConfig);
          std::_Exit(91);
        },
        StoppedAtFault, "")
        << k;
    held.push_back(ReadBytes(file));
  }
  EXPECT_EQ(held, kAtRename);
  std::cout << "power cuts as processes: "
            << std::chrono::duration<double, std::milli>(
                   std::chrono::steady_clock::now() - start)
                   .count()
            << " ms\n";
  SetEnv("VGL_TEST_POWER_DIR", "");
}

}  // namespace
