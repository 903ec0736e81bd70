// Tests of the file layer on a POSIX host: names found whatever their case,
// DOS text files, record files, and the whole-file operations with their
// failures, file modes and other users.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "tests/test_support.h"

namespace {

// Gives up root in a death-test child, so permission bits count.
void BecomeOtherUser() {
  if (!BecomeNobody()) std::_Exit(97);
}

std::vector<std::string> ReadAllLines(const std::string& path,
                                      std::vector<bool>* eof_after = nullptr) {
  TextFile f;
  EXPECT_EQ(TextOpen(f, path, TextMode::kRead), 0);
  std::vector<std::string> lines;
  int guard = 0;
  while (!TextEof(f) && guard++ < 100) {
    std::string line;
    EXPECT_EQ(TextReadLine(f, line), 0);
    lines.push_back(line);
    if (eof_after != nullptr) eof_after->push_back(TextEof(f));
  }
  EXPECT_EQ(TextClose(f), 0);
  return lines;
}

}  // namespace

TEST(ResolvePath, FindsEachPartWhateverItsCase) {
  ScopedTempDir dir;
  std::filesystem::create_directories(dir.File("Lord/Data"));
  WriteBytes(dir.File("Lord/player.dat"), "p");
  WriteBytes(dir.File("Lord/Data/Mail3.Dat"), "m");
  const std::string d = dir.path();
  struct Case {
    std::string dos;
    std::string host;
  } cases[] = {
      {d + "\\LORD\\PLAYER.DAT", d + "/Lord/player.dat"},
      {d + "/lord/Player.Dat", d + "/Lord/player.dat"},
      {d + "\\LORD\\DATA\\MAIL3.DAT", d + "/Lord/Data/Mail3.Dat"},
      // a new file keeps its spelling, in the directory as it really is
      {d + "\\LORD\\MAIL4.DAT", d + "/Lord/MAIL4.DAT"},
      // a missing directory: it and the rest as spelled
      {d + "\\NOPE\\PLAYER.DAT", d + "/NOPE/PLAYER.DAT"},
      {d + "\\LORD\\", d + "/Lord/"},
      {d + "\\LORD\\..\\LORD\\PLAYER.DAT", d + "/Lord/../Lord/player.dat"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolvePath(c.dos), c.host) << c.dos;
}

TEST(ResolvePath, ExactNameFirstThenFirstInByteOrder) {
  ScopedTempDir dir;
  WriteBytes(dir.File("abc"), "1");
  WriteBytes(dir.File("ABC"), "2");
  WriteBytes(dir.File("aBc"), "3");
  EXPECT_EQ(ResolvePath(dir.File("aBc")), dir.File("aBc"));
  EXPECT_EQ(ResolvePath(dir.File("Abc")), dir.File("ABC"));
}

TEST(ResolvePath, RelativeNamesFromTheCurrentDirectory) {
  ScopedTempDir dir;
  std::filesystem::create_directories(dir.File("Lord"));
  WriteBytes(dir.File("Lord/Config.Dat"), "c");
  std::string old = std::filesystem::current_path().string();
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  std::string a = ResolvePath("CONFIG.DAT");
  std::string b = ResolvePath("LORD\\CONFIG.DAT");
  std::string c = ResolvePath(".\\lord\\config.dat");
  ASSERT_EQ(chdir(old.c_str()), 0);
  EXPECT_EQ(a, "CONFIG.DAT");
  EXPECT_EQ(b, "Lord/Config.Dat");
  EXPECT_EQ(c, "./Lord/Config.Dat");
}

// Another program's change to a directory, made by a process of its own.
void InOtherProcess(const std::function<void()>& change) {
  pid_t pid = fork();
  if (pid == 0) {
    change();
    std::_Exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(ResolvePath, KeptListingsFollowEveryChange) {
  ScopedTempDir dir;
  std::filesystem::create_directories(dir.File("Lord"));
  const std::string lord = dir.path() + "\\LORD\\";
  const std::string real = dir.File("Lord/");
  EXPECT_EQ(ResolvePath(lord + "MAIL5.DAT"), real + "MAIL5.DAT");

  // Another program makes the file: it is found with its real case, and an
  // append goes to it instead of making a second one.
  InOtherProcess([&] { WriteBytes(real + "mail5.dat", "old\r\n"); });
  EXPECT_EQ(ResolvePath(lord + "MAIL5.DAT"), real + "mail5.dat");
  TextFile f;
  ASSERT_EQ(TextOpen(f, lord + "MAIL5.DAT", TextMode::kAppend), 0);
  EXPECT_EQ(TextWriteLine(f, "new"), 0);
  EXPECT_EQ(TextClose(f), 0);
  EXPECT_EQ(Listing(real), std::vector<std::string>{"mail5.dat"});
  EXPECT_EQ(ReadBytes(real + "mail5.dat"), "old\r\nnew\r\n");

  // Files the program makes are found afterwards without reading the
  // directory again.
  ASSERT_EQ(TextOpen(f, lord + "MAIL6.DAT", TextMode::kAppend), 0);
  EXPECT_EQ(TextClose(f), 0);
  RecordFile r;
  ASSERT_EQ(RecOpen(r, lord + "Recs.Dat", 4, RecordMode::kCreate), 0);
  EXPECT_EQ(RecClose(r), 0);
  long scans = DirectoryScans();
  EXPECT_EQ(ResolvePath(lord + "mail6.dat"), real + "MAIL6.DAT");
  EXPECT_EQ(ResolvePath(lord + "RECS.DAT"), real + "Recs.Dat");
  EXPECT_EQ(DirectoryScans(), scans);

  // Renamed and removed by the program: the old name is gone, the new one
  // is found.
  EXPECT_EQ(FileRename(lord + "MAIL6.DAT", lord + "Mail7.Dat"), 0);
  EXPECT_EQ(ResolvePath(lord + "MAIL6.DAT"), real + "MAIL6.DAT");
  EXPECT_EQ(ResolvePath(lord + "MAIL7.DAT"), real + "Mail7.Dat");
  EXPECT_EQ(FileDelete(lord + "MAIL7.DAT"), 0);
  EXPECT_EQ(ResolvePath(lord + "MAIL7.DAT"), real + "MAIL7.DAT");

  // Another program renames a file the listing holds.
  InOtherProcess(
      [&] { std::filesystem::rename(real + "mail5.dat", real + "Mail5.Dat"); });
  EXPECT_EQ(ResolvePath(lord + "MAIL5.DAT"), real + "Mail5.Dat");
  EXPECT_EQ(Listing(real), (std::vector<std::string>{"Mail5.Dat", "Recs.Dat"}));
}

TEST(FileProbe, OnlyFilesThatOpenForReading) {
  ScopedTempDir dir;
  std::filesystem::create_directories(dir.File("Sub"));
  WriteBytes(dir.File("Here.TXT"), "x");
  WriteBytes(dir.File("Locked.TXT"), "x");
  chmod(dir.File("Locked.TXT").c_str(), 0);
  chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(FileProbe(dir.path() + "\\HERE.TXT"), kDosOk);
  EXPECT_EQ(FileProbe(dir.path() + "\\SUB"), kDosAccessDenied);
  EXPECT_EQ(FileProbe(dir.path() + "\\MISSING.TXT"), kDosFileNotFound);
  EXPECT_EQ(FileProbe(dir.path() + "\\NO\\HERE.TXT"), kDosPathNotFound);
  EXPECT_EXIT(
      {
        BecomeOtherUser();
        std::_Exit(FileProbe(dir.path() + "\\LOCKED.TXT"));
      },
      testing::ExitedWithCode(kDosAccessDenied), "");
}

// A directory that may be searched but not read (mode 0311): a name there
// as spelled is found, one in another case cannot be looked for, and says
// so, rather than being taken for a missing file.
TEST(ResolvePath, ADirectoryThatCannotBeReadIsNoMissingFile) {
  ScopedTempDir dir;
  std::filesystem::create_directories(dir.File("Lord"));
  WriteBytes(dir.File("Lord/PLAYER.DAT"), "p");
  WriteBytes(dir.File("Lord/mail3.dat"), "m");
  chmod(dir.path().c_str(), 0755);
  chmod(dir.File("Lord").c_str(), 0311);
  const std::string lord = dir.path() + "\\Lord\\";
  EXPECT_EXIT(
      {
        BecomeOtherUser();
        if (FileProbe(lord + "PLAYER.DAT") != 0) std::_Exit(1);
        if (FileProbe(lord + "MAIL3.DAT") != kDosAccessDenied) std::_Exit(2);
        if (LastHostErrorText() != std::strerror(EACCES)) std::_Exit(3);
        TextFile f;
        if (TextOpen(f, lord + "MAIL3.DAT", TextMode::kRead) !=
            kDosAccessDenied) {
          std::_Exit(4);
        }
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
  chmod(dir.File("Lord").c_str(), 0755);
}

TEST(TextFile, ReadsDosLines) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"lone LF", "one\ntwo\n", {"one", "two"}},
      {"last line without an end", "one\r\ntwo", {"one", "two"}},
      {"Ctrl-Z ends the file", "one\r\ntwo\x1athree\r\n", {"one", "two"}},
      {"Ctrl-Z after a line end", "one\r\n\x1a", {"one"}},
      {"empty lines", "\r\n\r\nx\r\n", {"", "", "x"}},
      {"CR at the very end", "one\r", {"one"}},
      {"300 characters cut to 255, the rest skipped",
       std::string(255, 'a') + std::string(45, 'b') + "\r\nnext\r\n",
       {std::string(255, 'a'), "next"}},
      {"CP437 bytes kept", "\x9d\x82\x01\r\n", {"\x9d\x82\x01"}},
  };
  ScopedTempDir dir;
  for (const Case& c : cases) {
    WriteBytes(dir.File("T.TXT"), c.bytes);
    std::vector<bool> eof_after;
    EXPECT_EQ(ReadAllLines(dir.File("T.TXT"), &eof_after), c.lines) << c.what;
    // Eof is false until the last line has been read.
    for (size_t i = 0; i < eof_after.size(); ++i) {
      EXPECT_EQ(eof_after[i], i + 1 == eof_after.size()) << c.what << i;
    }
  }
}

TEST(TextFile, EmptyFileIsAtEndAtOnce) {
  ScopedTempDir dir;
  for (std::string bytes : {std::string(""), std::string("\x1a"
                                                         "junk")}) {
    WriteBytes(dir.File("E.TXT"), bytes);
    TextFile f;
    ASSERT_EQ(TextOpen(f, dir.File("E.TXT"), TextMode::kRead), 0);
    EXPECT_TRUE(TextEof(f));
    std::string line = "old";
    EXPECT_EQ(TextReadLine(f, line), 0);
    EXPECT_EQ(line, "");
    EXPECT_EQ(TextClose(f), 0);
    EXPECT_EQ(TextClose(f), 0);  // closing twice is harmless
  }
}

TEST(TextFile, WritesCrLfAndAppends) {
  ScopedTempDir dir;
  const std::string name = dir.path() + "\\Out.TXT";
  TextFile f;
  ASSERT_EQ(TextOpen(f, name, TextMode::kAppend), 0);  // created when missing
  EXPECT_EQ(TextWriteLine(f, "one"), 0);
  EXPECT_EQ(TextWrite(f, "tw"), 0);
  EXPECT_EQ(TextWrite(f, "o"), 0);
  EXPECT_EQ(ReadBytes(dir.File("Out.TXT")), "");  // reaches disk at close
  EXPECT_EQ(TextFlush(f), 0);                     // or when flushed
  EXPECT_EQ(ReadBytes(dir.File("Out.TXT")), "one\r\ntwo");
  EXPECT_EQ(TextClose(f), 0);
  EXPECT_EQ(ReadBytes(dir.File("Out.TXT")), "one\r\ntwo");

  ASSERT_EQ(TextOpen(f, dir.path() + "\\OUT.TXT", TextMode::kAppend), 0);
  EXPECT_EQ(TextWriteLine(f, "three"), 0);
  EXPECT_EQ(TextClose(f), 0);
  EXPECT_EQ(ReadBytes(dir.File("Out.TXT")), "one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"Out.TXT"});

  // Appended text goes where a DOS end-of-file mark was.
  WriteBytes(dir.File("Z.TXT"), "old\r\n\x1a");
  ASSERT_EQ(TextOpen(f, dir.File("z.txt"), TextMode::kAppend), 0);
  EXPECT_EQ(TextWriteLine(f, "new"), 0);
  EXPECT_EQ(TextClose(f), 0);
  EXPECT_EQ(ReadBytes(dir.File("Z.TXT")), "old\r\nnew\r\n");

  // kCreate replaces what was there.
  ASSERT_EQ(TextOpen(f, dir.File("z.txt"), TextMode::kCreate), 0);
  EXPECT_EQ(TextWriteLine(f, "fresh"), 0);
  EXPECT_EQ(TextClose(f), 0);
  EXPECT_EQ(ReadBytes(dir.File("Z.TXT")), "fresh\r\n");
}

TEST(TextFile, AppendedLinesStartOnALineOfTheirOwn) {
  struct Case {
    std::string before;
    std::string after;
  } const cases[] = {
      {"", "new\r\n"},
      {"old\r\n", "old\r\nnew\r\n"},
      {"old\n", "old\nnew\r\n"},
      {"old", "old\r\nnew\r\n"},
      {"old\x1a", "old\r\nnew\r\n"},
      // A last line ending in a CR alone gets just the LF it lost.
      {"old\r", "old\r\nnew\r\n"},
      {"old\r\x1a", "old\r\nnew\r\n"},
      {"\x1a", "new\r\n"},
      {std::string(200, 'a') + "\r\n\x1a",
       std::string(200, 'a') + "\r\nnew\r\n"},
      {std::string(300, 'a') + "\x1a", std::string(300, 'a') + "\r\nnew\r\n"},
      // Only the last 128 bytes are searched for a Ctrl-Z.
      {"\x1a" + std::string(128, 'b'),
       "\x1a" + std::string(128, 'b') + "\r\nnew\r\n"},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    WriteBytes(dir.File("A.TXT"), c.before);
    TextFile f;
    ASSERT_EQ(TextOpen(f, dir.File("A.TXT"), TextMode::kAppend), 0);
    EXPECT_EQ(TextWriteLine(f, "new"), 0);
    EXPECT_EQ(TextClose(f), 0);
    EXPECT_EQ(ReadBytes(dir.File("A.TXT")), c.after) << c.before.size();
  }
}

TEST(TextFile, FailuresGiveDosNumbers) {
  ScopedTempDir dir;
  TextFile f;
  EXPECT_EQ(TextOpen(f, dir.File("MISSING.TXT"), TextMode::kRead), 2);
  EXPECT_EQ(TextOpen(f, dir.File("NODIR\\X.TXT"), TextMode::kRead), 3);
  EXPECT_EQ(TextOpen(f, dir.File("NODIR\\X.TXT"), TextMode::kCreate), 3);
  EXPECT_EQ(TextOpen(f, dir.path(), TextMode::kRead), 5);
  EXPECT_FALSE(LastHostErrorText().empty());
  std::string line;
  EXPECT_EQ(TextReadLine(f, line), 103);  // not open
  EXPECT_EQ(TextWrite(f, "x"), 103);

  // A full disk shows at close, when the lines are written.
  ASSERT_EQ(TextOpen(f, "/dev/full", TextMode::kCreate), 0);
  EXPECT_EQ(TextWriteLine(f, "lost"), 0);
  EXPECT_EQ(TextClose(f), 101);
  EXPECT_EQ(LastHostErrorText(), "No space left on device");

  // A file whose handle went bad says so at the write.
  ASSERT_EQ(TextOpen(f, dir.File("B.TXT"), TextMode::kCreate), 0);
  close(static_cast<int>(f.handle));
  EXPECT_EQ(TextWriteLine(f, "x"), 6);
  EXPECT_EQ(TextClose(f), 6);
}

TEST(RecordFile, CountSeekReadWriteTruncate) {
  ScopedTempDir dir;
  const std::string name = dir.path() + "\\Recs.DAT";
  RecordFile f;
  ASSERT_EQ(RecOpen(f, name, 4, RecordMode::kCreate), 0);
  const uint8_t r0[4] = {1, 2, 3, 4}, r1[4] = {5, 6, 7, 8},
                r2[4] = {9, 10, 11, 12};
  EXPECT_EQ(RecWrite(f, r0), 0);
  EXPECT_EQ(RecWrite(f, r1), 0);
  EXPECT_EQ(RecWrite(f, r2), 0);
  int64_t records = -1, fragment = -1;
  EXPECT_EQ(RecCount(f, records, &fragment), 0);
  EXPECT_EQ(records, 3);
  EXPECT_EQ(fragment, 0);
  EXPECT_EQ(RecClose(f), 0);
  EXPECT_EQ(ReadBytes(dir.File("Recs.DAT")),
            std::string("\1\2\3\4\5\6\7\x08\x09\x0a\x0b\x0c", 12));

  // A trailing fragment: counted apart, and a read of it is short (100).
  WriteBytes(dir.File("Recs.DAT"),
             std::string("\1\2\3\4\5\6\7\x08\x09\x0a\x0b\x0c\xee\xff", 14));
  ASSERT_EQ(RecOpen(f, dir.path() + "\\RECS.DAT", 4, RecordMode::kReadWrite),
            0);
  EXPECT_EQ(RecCount(f, records, &fragment), 0);
  EXPECT_EQ(records, 3);
  EXPECT_EQ(fragment, 2);
  uint8_t got[4];
  EXPECT_EQ(RecSeek(f, 1), 0);
  EXPECT_EQ(RecRead(f, got), 0);
  EXPECT_EQ(std::vector<uint8_t>(got, got + 4),
            std::vector<uint8_t>(r1, r1 + 4));
  EXPECT_EQ(RecRead(f, got), 0);  // the position moved on by one record
  EXPECT_EQ(got[0], 9);
  EXPECT_EQ(RecRead(f, got), 100);
  EXPECT_EQ(RecSeek(f, 7), 0);
  EXPECT_EQ(RecRead(f, got), 100);
  std::vector<uint8_t> all;
  EXPECT_EQ(RecReadAll(f, all), 0);
  EXPECT_EQ(all.size(), 14u);

  // Rewrite record 1 in place, then cut the file after it.
  const uint8_t changed[4] = {0xaa, 0xbb, 0xcc, 0xdd};
  EXPECT_EQ(RecSeek(f, 1), 0);
  EXPECT_EQ(RecWrite(f, changed), 0);
  EXPECT_EQ(RecTruncate(f), 0);
  EXPECT_EQ(RecClose(f), 0);
  EXPECT_EQ(ReadBytes(dir.File("Recs.DAT")),
            std::string("\1\2\3\4\xaa\xbb\xcc\xdd", 8));
}

TEST(RecordFile, OpenModesAndFailures) {
  ScopedTempDir dir;
  RecordFile f;
  // kReadWrite never creates.
  EXPECT_EQ(RecOpen(f, dir.File("NONE.DAT"), 4, RecordMode::kReadWrite), 2);
  EXPECT_FALSE(PathExists(dir.File("NONE.DAT")));
  EXPECT_EQ(RecOpen(f, dir.File("NO\\NONE.DAT"), 4, RecordMode::kReadWrite), 3);
  EXPECT_EQ(RecOpen(f, dir.path(), 4, RecordMode::kReadOnly), 5);
  uint8_t rec[4] = {0, 0, 0, 0};
  EXPECT_EQ(RecRead(f, rec), 103);
  EXPECT_EQ(RecClose(f), 0);

  WriteBytes(dir.File("RO.DAT"), "abcd");
  ASSERT_EQ(RecOpen(f, dir.File("ro.dat"), 4, RecordMode::kReadOnly), 0);
  EXPECT_EQ(RecRead(f, rec), 0);
  EXPECT_EQ(RecSeek(f, 0), 0);
  EXPECT_NE(RecWrite(f, rec), 0);
  EXPECT_EQ(RecClose(f), 0);
  EXPECT_EQ(ReadBytes(dir.File("RO.DAT")), "abcd");

  // kCreate empties an existing file.
  ASSERT_EQ(RecOpen(f, dir.File("ro.dat"), 4, RecordMode::kCreate), 0);
  EXPECT_EQ(RecClose(f), 0);
  EXPECT_EQ(ReadBytes(dir.File("RO.DAT")), "");
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"RO.DAT"});
}

TEST(FileReplace, ReplacesWholeAndKeepsPermissions) {
  ScopedTempDir dir;
  WriteBytes(dir.File("Config.Dat"), "old contents\r\n");
  chmod(dir.File("Config.Dat").c_str(), 0640);
  EXPECT_EQ(FileReplace(dir.path() + "\\CONFIG.DAT", "new\r\n"), 0);
  EXPECT_EQ(ReadBytes(dir.File("Config.Dat")), "new\r\n");
  struct stat st;
  ASSERT_EQ(stat(dir.File("Config.Dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // A new file under its own spelling, and no temporary left behind.
  EXPECT_EQ(FileReplace(dir.path() + "\\NEW.DAT", ""), 0);
  EXPECT_EQ(Listing(dir.path()),
            (std::vector<std::string>{"Config.Dat", "NEW.DAT"}));
}

TEST(FileReplace, FailedWriteLeavesTheOldFileWhole) {
  ScopedTempDir dir;
  const std::string old = "the old file, whole\r\n";
  WriteBytes(dir.File("KEEP.DAT"), old);
  // The file-size limit makes the write of the temporary fail half way.
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim;
        lim.rlim_cur = lim.rlim_max = 8;
        setrlimit(RLIMIT_FSIZE, &lim);
        std::_Exit(FileReplace(dir.File("KEEP.DAT"), std::string(100, 'x')));
      },
      testing::ExitedWithCode(101), "");
  EXPECT_EQ(ReadBytes(dir.File("KEEP.DAT")), old);
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"KEEP.DAT"});

  // A read-only directory: no temporary can be made, nothing changes.
  chmod(dir.path().c_str(), 0555);
  EXPECT_EXIT(
      {
        BecomeOtherUser();
        std::_Exit(FileReplace(dir.File("KEEP.DAT"), "new"));
      },
      testing::ExitedWithCode(5), "");
  EXPECT_EQ(ReadBytes(dir.File("KEEP.DAT")), old);
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"KEEP.DAT"});
  EXPECT_EQ(FileReplace(dir.File("NODIR\\KEEP.DAT"), "x"), 3);
}

TEST(WholeFiles, DeleteRenameReadAll) {
  ScopedTempDir dir;
  WriteBytes(dir.File("A.Txt"), "a");
  WriteBytes(dir.File("B.TXT"), "b");
  std::string contents;
  EXPECT_EQ(FileReadAll(dir.path() + "\\a.txt", contents), 0);
  EXPECT_EQ(contents, "a");
  EXPECT_EQ(FileReadAll(dir.File("C.TXT"), contents), 2);
  EXPECT_EQ(FileReadAll(dir.path(), contents), 5);

  // Rename refuses an existing target, as DOS did; RenameOver replaces it.
  EXPECT_EQ(FileRename(dir.File("a.txt"), dir.File("b.txt")), 5);
  EXPECT_EQ(ReadBytes(dir.File("A.Txt")), "a");
  EXPECT_EQ(ReadBytes(dir.File("B.TXT")), "b");
  EXPECT_EQ(FileRename(dir.File("a.txt"), dir.File("C.TXT")), 0);
  EXPECT_EQ(ReadBytes(dir.File("C.TXT")), "a");
  EXPECT_EQ(FileRename(dir.File("a.txt"), dir.File("D.TXT")), 2);
  chmod(dir.File("B.TXT").c_str(), 0640);  // the replaced file's mode stays
  EXPECT_EQ(FileRenameOver(dir.File("c.txt"), dir.File("b.txt")), 0);
  EXPECT_EQ(ReadBytes(dir.File("B.TXT")), "a");
  struct stat st;
  ASSERT_EQ(stat(dir.File("B.TXT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  EXPECT_EQ(FileDelete(dir.File("b.txt")), 0);
  EXPECT_EQ(FileDelete(dir.File("b.txt")), 2);
  EXPECT_EQ(FileDelete(dir.File("NO\\b.txt")), 3);
  EXPECT_TRUE(Listing(dir.path()).empty());
}
