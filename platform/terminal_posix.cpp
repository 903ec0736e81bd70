// The console's host part on a POSIX terminal: writes to standard output,
// raw mode for key reads (restored on every way out), the terminal's bytes
// handed to the key decoder, the signals that interrupt a program.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/console_host.h"
#include "platform/errors.h"

namespace {

struct TerminalModes {
  bool raw = false;      // the terminal is in raw mode now
  struct termios saved;  // its settings before raw mode
  std::string pending;   // bytes read but not yet decoded
};

TerminalModes term;

void EnterRawMode() {
  if (term.raw) return;
  if (tcgetattr(STDIN_FILENO, &term.saved) != 0) return;
  struct termios raw = term.saved;
  // Keys one by one without echo; ISIG stays so Ctrl-C still ends the
  // program. Output processing is left alone.
  raw.c_lflag &= ~(ICANON | ECHO | IEXTEN);
  raw.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) term.raw = true;
}

void OnSignal(int sig) {
  // Only async-signal-safe calls here: put the terminal back and die of the
  // same signal. Buffered output is given up.
  if (term.raw) tcsetattr(STDIN_FILENO, TCSANOW, &term.saved);
  if (ConRenditionSent()) {
    ssize_t ignored = write(STDOUT_FILENO, "\x1b[0m", 4);
    (void)ignored;
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

// One raw byte from the terminal; wait false gives up after the short wait.
// End of input ends the program.
int ReadTerminalByte(bool wait) {
  if (!term.pending.empty()) {
    int b = static_cast<uint8_t>(term.pending[0]);
    term.pending.erase(0, 1);
    return b;
  }
  if (!wait) {
    struct pollfd p = {STDIN_FILENO, POLLIN, 0};
    int r;
    do {
      r = poll(&p, 1, kEscWaitMs);
    } while (r < 0 && errno == EINTR);
    if (r <= 0) return -1;
  }
  char buf[64];
  for (;;) {
    ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n > 0) {
      term.pending.assign(buf + 1, static_cast<size_t>(n - 1));
      return static_cast<uint8_t>(buf[0]);
    }
    if (n < 0 && errno == EINTR) continue;
    EndOfInput();
  }
}

}  // namespace

bool HostOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool HostInputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

bool HostWriteOutput(std::string_view bytes) {
  const char* data = bytes.data();
  size_t size = bytes.size();
  while (size > 0) {
    ssize_t n = write(STDOUT_FILENO, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        struct pollfd p = {STDOUT_FILENO, POLLOUT, 0};
        poll(&p, 1, 1000);
        continue;
      }
      SetLastHostError(errno);
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool HostLinesEndInCrLf() { return false; }

bool HostTerminalSize(int& columns, int& rows) {
  struct winsize size;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
    return false;
  }
  columns = size.ws_col;
  rows = size.ws_row;
  return true;
}

void HostReadTerminalKeys(std::string& keys) {
  EnterRawMode();
  int b = ReadTerminalByte(true);
  int unread = -1;
  DecodeTerminalByte(b, ReadTerminalByte, keys, &unread);
  if (unread >= 0) term.pending.insert(0, 1, static_cast<char>(unread));
}

int HostReadInputByte() {
  for (;;) {
    unsigned char b;
    ssize_t n = read(STDIN_FILENO, &b, 1);
    if (n < 0 && errno == EINTR) continue;
    return n == 1 ? b : -1;
  }
}

void HostRestoreTerminal() {
  if (term.raw) {
    tcsetattr(STDIN_FILENO, TCSANOW, &term.saved);
    term.raw = false;
  }
}

void HostInstallSignalHandlers() {
  // A file at the host's size limit must be an ordinary failed write, told
  // and handled, not a signal that ends the program without a word. An
  // abort (std::terminate's too) restores the terminal like an interrupt.
  signal(SIGXFSZ, SIG_IGN);
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGABRT}) {
    struct sigaction old;
    // A signal the caller chose to ignore (nohup) stays ignored.
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) {
      continue;
    }
    sigaction(sig, &sa, nullptr);
  }
}

bool HostErrorsShareTheScreen() {
  if (isatty(STDERR_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) return false;
  struct stat out;
  struct stat err;
  if (fstat(STDOUT_FILENO, &out) != 0 || fstat(STDERR_FILENO, &err) != 0) {
    return false;
  }
  return out.st_rdev == err.st_rdev;
}

// The descriptors are looked at on every call; only keys read ahead are
// kept.
void HostConsoleStartAgain() { term.pending.clear(); }
