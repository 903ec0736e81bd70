// Tests of the console: the attribute rules, key decoding, CP437, the
// recording seam, and the exact bytes sent to a terminal (a pseudo-terminal)
// and to a pipe.
#include "platform/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/speaker.h"
#include "tests/seams.h"

namespace {

std::string Keys(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

// Reads fd until it reports end (EOF or EIO, as a pty master does once the
// other side is closed) or timeout.
std::string Drain(int fd, int timeout_ms = 5000) {
  std::string out;
  char buf[4096];
  for (;;) {
    struct pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) break;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

struct ChildOutput {
  std::string bytes;     // what the child wrote to its standard output
  ConOutputStats stats;  // the child's own count of bytes and writes
  int exit_status = -1;
};

// Runs body in a child whose standard output is a pseudo-terminal (or a pipe
// when tty is false), and collects what it wrote. The pty passes bytes
// through unchanged, so the test sees exactly what the console sent. The
// child ends with _exit (no exit handlers) unless body exits itself.
ChildOutput RunWithOutput(bool tty, const std::function<void()>& body) {
  int master = -1, slave = -1;
  if (tty) {
    struct termios raw;
    cfmakeraw(&raw);
    EXPECT_EQ(openpty(&master, &slave, nullptr, &raw, nullptr), 0);
  } else {
    int p[2];
    EXPECT_EQ(pipe(p), 0);
    master = p[0];
    slave = p[1];
  }
  int stats_pipe[2];
  EXPECT_EQ(pipe(stats_pipe), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(master);
    close(stats_pipe[0]);
    dup2(slave, STDOUT_FILENO);
    close(slave);
    body();
    ConFlush();
    ConOutputStats s = ConStats();
    ssize_t ignored = write(stats_pipe[1], &s, sizeof s);
    (void)ignored;
    _exit(0);
  }
  close(slave);
  close(stats_pipe[1]);
  ChildOutput result;
  result.bytes = Drain(master);
  ConOutputStats stats;
  if (read(stats_pipe[0], &stats, sizeof stats) ==
      static_cast<ssize_t>(sizeof stats)) {
    result.stats = stats;
  }
  close(stats_pipe[0]);
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace

TEST(ConAttribute, ColourAndBackgroundRules) {
  struct Case {
    int color;       // set first (-1000: not set)
    int background;  // set after (-1000: not set)
    uint8_t start;   // attribute before
    uint8_t expect;
  } cases[] = {
      {10, -1000, 0x07, 0x0A},   // plain colour
      {15, -1000, 0x9C, 0x1F},   // 0..15 clears blink, keeps background
      {16, -1000, 0x07, 0x80},   // above 15: value mod 16 with blink
      {28, -1000, 0x10, 0x9C},   // 28 = 12 blinking, background kept
      {255, -1000, 0x00, 0x8F},  // 255 = 15 blinking
      {256, -1000, 0x8F, 0x00},  // taken mod 256 first: 0, no blink
      {-4, -1000, 0x07, 0x8C},   // -4 acts as 252: 12 blinking
      {-8, -1000, 0x07, 0x88},   // base 0 - 8 = 248: 8 blinking
      {-1000, 1, 0x8E, 0x9E},    // background keeps foreground and blink
      {-1000, 9, 0x0E, 0x1E},    // 8..15 act as 0..7
      {-1000, 15, 0x0E, 0x7E},  {-1000, 0, 0x7E, 0x0E},
  };
  for (const Case& c : cases) {
    ConSetTextColor(c.start & 0x0F);
    ConSetBackground((c.start >> 4) & 7);
    if (c.start & 0x80) ConSetTextColor((c.start & 0x0F) + 16);
    ASSERT_EQ(ConAttribute(), c.start);
    if (c.color != -1000) ConSetTextColor(c.color);
    if (c.background != -1000) ConSetBackground(c.background);
    EXPECT_EQ(ConAttribute(), c.expect)
        << "colour " << c.color << " background " << c.background;
  }
  ConSetTextColor(7);
  ConSetBackground(0);
}

TEST(DecodeTerminalKeys, SequencesBecomePcKeys) {
  struct Case {
    std::string raw;
    std::string keys;
  } cases[] = {
      {"abc", "abc"},
      {"\x7f", "\x08"},
      {"\x08", "\x08"},
      {"\r", "\r"},
      {"\n", "\r"},
      {"\x1b[A\x1b[B\x1b[C\x1b[D", Keys({0, 72, 0, 80, 0, 77, 0, 75})},
      {"\x1bOA\x1bOB\x1bOC\x1bOD", Keys({0, 72, 0, 80, 0, 77, 0, 75})},
      {"\x1b[H\x1b[F\x1bOH\x1bOF", Keys({0, 71, 0, 79, 0, 71, 0, 79})},
      {"\x1b[1~\x1b[7~\x1b[4~\x1b[8~", Keys({0, 71, 0, 71, 0, 79, 0, 79})},
      {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", Keys({0, 82, 0, 83, 0, 73, 0, 81})},
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", Keys({0, 59, 0, 60, 0, 61, 0, 62})},
      {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       Keys({0, 63, 0, 64, 0, 65, 0, 66, 0, 67, 0, 68})},
      {"\x1b[11~\x1b[[A\x1b[[E", Keys({0, 59, 0, 59, 0, 63})},
      {"\x1b[1;5A", Keys({0, 72})},  // with a modifier: still Up
      {"\x1b", "\x1b"},              // lone Escape at the end
      {"\x1b\x1b", "\x1b\x1b"},
      {"\x1bx", "\x1bx"},    // Escape, then x
      {"a\x1b[99~b", "ab"},  // unknown sequence swallowed
      {"a\x1b[Zb", "ab"},
      {"a\x1b[12", "a"},         // cut short: swallowed
      {"\xc3\xa9", "\x82"},      // é typed in UTF-8
      {"\xc2\xa5", "\x9d"},      // ¥
      {"\xe2\x96\x91", "\xb0"},  // ░
      {"x\xe2\x82\xacy", "xy"},  // € has no CP437 byte: dropped
      {"\x80z", "z"},            // stray continuation byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeTerminalKeys(c.raw), c.keys) << "raw: " << c.raw;
  }
}

TEST(Cp437ToUtf8, EveryByteHasItsGlyph) {
  EXPECT_EQ(Cp437ToUtf8('A'), "A");
  EXPECT_EQ(Cp437ToUtf8(0x01), "\u263A");  // ☺
  EXPECT_EQ(Cp437ToUtf8(0x03), "\u2665");  // ♥
  EXPECT_EQ(Cp437ToUtf8(0x1B), "\u2190");  // ESC shown as ←
  EXPECT_EQ(Cp437ToUtf8(0x7F), "\u2302");  // ⌂
  EXPECT_EQ(Cp437ToUtf8(0x9D), "\u00A5");  // ¥
  EXPECT_EQ(Cp437ToUtf8(0xB0), "\u2591");
  EXPECT_EQ(Cp437ToUtf8(0xC9), "\u2554");  // ╔
  EXPECT_EQ(Cp437ToUtf8(0xDB), "\u2588");  // █
  EXPECT_EQ(Cp437ToUtf8(0xE1), "\u00DF");  // ß
  EXPECT_EQ(Cp437ToUtf8(0xFF), "\u00A0");
  // No byte becomes a control character, and every upper byte typed back
  // in UTF-8 arrives as itself.
  for (int b = 0; b < 256; ++b) {
    std::string u = Cp437ToUtf8(static_cast<uint8_t>(b));
    ASSERT_FALSE(u.empty());
    EXPECT_TRUE(static_cast<uint8_t>(u[0]) >= 0x20 && u[0] != 0x7F) << b;
    if (b >= 0x80) {
      EXPECT_EQ(DecodeTerminalKeys(u), std::string(1, static_cast<char>(b)))
          << b;
    }
  }
}

TEST(ConRecording, KeepsBytesAttributesClearsBeepsAndFeedsKeys) {
  ConRecording rec;
  rec.keys = "x\r";
  ConRecordTo(&rec);
  ConSetBackground(0);
  ConSetTextColor(10);
  ConWrite("ab");
  ConSetTextColor(28);
  ConWriteChar(8);
  ConEndLine();
  ConClearScreen();
  ConWrite("c");
  Beep(800, 100);
  uint8_t k1 = ConReadKey();
  uint8_t k2 = ConReadKey();
  ConRecordTo(nullptr);
  EXPECT_EQ(rec.text, "ab\x08\r\nc");
  EXPECT_EQ(rec.attrs, std::string("\x0a\x0a\x8c\x8c\x8c\x8c"));
  EXPECT_EQ(rec.clears, 1);
  EXPECT_EQ(rec.text_at_clear, "ab\x08\r\n");
  EXPECT_EQ(rec.beeps, 1);
  EXPECT_EQ(k1, 'x');
  EXPECT_EQ(k2, '\r');
  EXPECT_EQ(rec.next_key, 2u);
  ConSetTextColor(7);
}

TEST(ConRecording, ScriptRunOutEndsLikeClosedInput) {
  EXPECT_EXIT(ExitOnStop([&] {
                ConRecording rec;
                rec.keys = "a";
                ConRecordTo(&rec);
                ConReadKey();
                ConReadKey();
              }),
              testing::ExitedWithCode(1), "Input ended");
}

TEST(ConOutput, SgrOnlyForWhatChanged) {
  ChildOutput out = RunWithOutput(true, [] {
    ConSetBackground(0);
    ConSetTextColor(9);
    ConWrite("ab");
    ConSetTextColor(9);  // the same again: nothing sent
    ConWrite("c");
    ConSetTextColor(12);
    ConWrite("d");
    ConSetTextColor(28);
    ConSetBackground(1);
    ConWrite("e");
    ConSetTextColor(0);
    ConSetBackground(7);
    ConWrite("f");
    ConSetTextColor(6);
    ConSetBackground(4);
    ConWriteChar(13);  // no character shown: no SGR
    ConSetTextColor(7);
    ConSetBackground(0);
    ConWrite("g");
    ConSetBackground(3);
    ConWrite("h");
    ConSetTextColor(23);  // blink on alone
    ConWrite("i");
  });
  // The whole rendition first and when blink goes off; else only the parts
  // that changed.
  EXPECT_EQ(out.bytes,
            "\x1b[0;94;40mabc"
            "\x1b[91md"
            "\x1b[44;5me"
            "\x1b[0;30;47mf"
            "\r"
            "\x1b[37;40mg"
            "\x1b[46mh"
            "\x1b[5mi");
}

TEST(ConOutput, ColourNumbersMapToAnsi) {
  ChildOutput out = RunWithOutput(true, [] {
    for (int c = 0; c < 16; ++c) {
      ConSetTextColor(c);
      ConSetBackground(c);
      ConWrite("x");
    }
  });
  std::string expect;
  const int fg[16] = {30, 34, 32, 36, 31, 35, 33, 37,
                      90, 94, 92, 96, 91, 95, 93, 97};
  const int bg[8] = {40, 44, 42, 46, 41, 45, 43, 47};
  for (int c = 0; c < 16; ++c) {
    expect += std::string(c == 0 ? "\x1b[0;" : "\x1b[") +
              std::to_string(fg[c]) + ";" + std::to_string(bg[c & 7]) + "mx";
  }
  EXPECT_EQ(out.bytes, expect);
}

TEST(ConOutput, GlyphsWrapBackspaceAndLineEnds) {
  ChildOutput out = RunWithOutput(true, [] {
    ConSetBackground(0);
    ConSetTextColor(7);
    ConWriteChar(8);      // column 1: backspace does nothing
    ConWrite("\x1b[2J");  // a name with ESC in it cannot reach the terminal
    ConWriteChar(0x9D);
    ConWriteChar(8);
    ConEndLine();
    ConWrite(std::string(80, 'a'));  // column 80 written: next line
    ConWriteChar(8);                 // and column 1 again
    ConWrite("b\n");                 // a lone LF in mid-line keeps the column
    ConWriteChar(7);
  });
  EXPECT_EQ(out.bytes, "\x1b[0;37;40m\u2190[2J\u00A5\b\r\n" +
                           std::string(80, 'a') +
                           "\r\nb\x1b"
                           "D\a");
}

TEST(ConOutput, ClearFillsInTheCurrentAttribute) {
  ChildOutput out = RunWithOutput(true, [] {
    ConSetTextColor(14);
    ConSetBackground(1);
    ConWrite("ab");
    ConClearScreen();
    ConWrite("c");  // same attribute as the clear: no SGR
    ConSetBackground(0);
    ConClearScreen();
  });
  // The clear needs the attribute in force, and sends it only when the
  // terminal does not have it yet.
  EXPECT_EQ(out.bytes,
            "\x1b[0;93;44mab"
            "\x1b[2J\x1b[Hc"
            "\x1b[40m\x1b[2J\x1b[H");
}

TEST(ConOutput, AFullScreenIsOneWrite) {
  ChildOutput out = RunWithOutput(true, [] {
    for (int row = 0; row < 24; ++row) {
      for (int i = 0; i < 79; ++i) {
        ConSetTextColor(1 + (i % 15));
        ConWriteChar(static_cast<uint8_t>('A' + i % 26));
      }
      ConEndLine();
    }
  });
  EXPECT_EQ(out.stats.write_calls, 1);
  EXPECT_EQ(out.stats.bytes_written, static_cast<long>(out.bytes.size()));
}

TEST(ConOutput, ResetAtExit) {
  ChildOutput out = RunWithOutput(true, [] {
    ConSetTextColor(10);
    ConWrite("z");
    std::exit(0);  // the exit handler sends the rest and resets
  });
  EXPECT_EQ(out.bytes, "\x1b[0;92;40mz\x1b[0m");
}

TEST(ConOutput, PlainTextToAPipe) {
  ChildOutput out = RunWithOutput(false, [] {
    ConSetTextColor(12);
    ConClearScreen();
    ConWrite("a\x1b");
    ConWriteChar(0x9D);
    ConWriteChar(7);
    ConWriteChar(8);
    ConWrite(std::string(81, 'b'));
    ConEndLine();
    Beep(800, 100);
    std::exit(0);
  });
  EXPECT_EQ(out.bytes, "a\u2190\u00A5\b" + std::string(81, 'b') + "\n");
}

TEST(ConInput, RawKeysFromATerminalAndRestoredAfter) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  struct termios before;
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  int keys_pipe[2];
  ASSERT_EQ(pipe(keys_pipe), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(master);
    close(keys_pipe[0]);
    dup2(slave, STDIN_FILENO);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDOUT_FILENO);
    std::string got;
    for (;;) {
      uint8_t k = ConReadKey();
      got += static_cast<char>(k);
      ssize_t ignored = write(keys_pipe[1], &k, 1);
      (void)ignored;
      if (k == 'q') break;
    }
    std::exit(0);  // normal end: the exit handler restores the terminal
  }
  close(keys_pipe[1]);
  auto type = [master](const std::string& s) {
    ssize_t n = write(master, s.data(), s.size());
    (void)n;
  };
  auto read_keys = [&](size_t count) {
    std::string got;
    while (got.size() < count) {
      struct pollfd p = {keys_pipe[0], POLLIN, 0};
      if (poll(&p, 1, 5000) <= 0) break;
      char c;
      if (read(keys_pipe[0], &c, 1) != 1) break;
      got += c;
    }
    return got;
  };
  usleep(100 * 1000);  // let the child reach its first read
  type("\x1b[Ax\x7f\r");
  EXPECT_EQ(read_keys(5), Keys({0, 72, 'x', 8, 13}));
  type("\x1b");  // a lone Escape, told apart by the pause after it
  EXPECT_EQ(read_keys(1), "\x1b");
  usleep(200 * 1000);
  type("\xc2\xa5q");
  EXPECT_EQ(read_keys(2), "\x9dq");
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Nothing typed was echoed, and the modes are as they were.
  struct termios after;
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  close(slave);
  EXPECT_EQ(Drain(master, 200), "");
  close(master);
  close(keys_pipe[0]);
}

// However the work ends after a key put the terminal in raw mode, the
// terminal gets its modes back: an exception that is no stop becomes a
// run-time error at the work in hand (the routine whose file operation was
// checked last), and an abort dies of its signal after the restore.
TEST(ConInput, TheTerminalIsRestoredWhateverEndsTheWork) {
  const struct {
    const char* name;
    void (*way_out)();
    int exit_code;  // or -1: killed by SIGABRT
    std::string err;
  } ways[] = {
      {"out of memory", [] { throw std::bad_alloc(); }, 203,
       "Runtime error 203 at LoadConfig.\n"},
      {"another exception", [] { throw std::runtime_error("?"); }, 217,
       "Runtime error 217 at LoadConfig.\n"},
      {"abort", [] { std::abort(); }, -1, ""},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    struct termios before;
    ASSERT_EQ(tcgetattr(slave, &before), 0);
    int err_pipe[2];
    ASSERT_EQ(pipe(err_pipe), 0);
    pid_t pid = fork();
    if (pid == 0) {
      close(master);
      close(err_pipe[0]);
      dup2(slave, STDIN_FILENO);
      dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
      dup2(err_pipe[1], STDERR_FILENO);
      ConInstallExitHandlers();
      std::exit(RunToEnd([&]() -> int {
        CheckIo(0, kConfigLoad, "CONFIG.DAT");
        ConReadKey();
        way.way_out();
        return 0;
      }));
    }
    close(err_pipe[1]);
    usleep(100 * 1000);  // let the child reach its read
    ssize_t typed = write(master, "x", 1);
    EXPECT_EQ(typed, 1);
    std::string err = Drain(err_pipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (way.exit_code >= 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == way.exit_code)
          << status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
    }
    // Under qemu-user the emulator tells, in a line of its own, the signal
    // its program died of.
    if (err.rfind("qemu: uncaught target signal", 0) == 0) {
      err.erase(0, err.find('\n') + 1);
    }
    EXPECT_EQ(err, way.err);
    struct termios after;
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    close(slave);
    close(master);
    close(err_pipe[0]);
  }
}

TEST(ConInput, PipedInputIsRawBytesWithLineEndsAsEnterThenEndOfInput) {
  EXPECT_EXIT(ExitOnStop([&] {
                int p[2];
                if (pipe(p) != 0) std::exit(99);
                const std::string sent = "\x1b[A\x7f\na\r\nb\rc\n\n";
                ssize_t n = write(p[1], sent.data(), sent.size());
                (void)n;
                close(p[1]);
                dup2(p[0], STDIN_FILENO);
                // No decoding, but CR, LF and CR LF are each one Enter.
                const std::string expected = "\x1b[A\x7f\ra\rb\rc\r\r";
                std::string got;
                for (size_t i = 0; i < expected.size(); ++i) {
                  got += static_cast<char>(ConReadKey());
                }
                if (got != expected) std::exit(98);
                ConReadKey();  // nothing more can come
              }),
              testing::ExitedWithCode(1),
              "^vigilorn: Input ended: no more keys can be read\\.\n$");
}
