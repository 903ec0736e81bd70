// The terminal test harness: each session is a tmux server of its own (its
// own socket), one 80x25 pane running the program, read back with
// capture-pane and turned into cells with their colours.
#include "tests/term_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "tests/test_support.h"

namespace {

struct TmuxResult {
  int status = -1;
  std::string out;
};

// Runs tmux with args (no shell in between) and collects its output.
TmuxResult Tmux(const std::string& socket, const std::string& config,
                const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"tmux", "-u", "-L", socket};
  if (!config.empty()) {
    argv.push_back("-f");
    argv.push_back(config);
  }
  argv.insert(argv.end(), args.begin(), args.end());
  int out[2];
  TmuxResult result;
  if (pipe(out) != 0) return result;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    // A test run inside tmux must not talk to the outer server.
    unsetenv("TMUX");
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    execvp("tmux", cargv.data());
    _exit(127);
  }
  close(out[1]);
  char buf[8192];
  for (;;) {
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.out.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

long NowMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

// ANSI colour digit -> PC colour number.
constexpr int kPcColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The current rendition while parsing capture-pane's output.
struct Rendition {
  int fg = 7;  // PC colour of a plain foreground 0..7, or 8..15 when bright
  int bg = 0;
  bool bold = false;
  bool blink = false;
};

int Color256ToPc(int n) {
  if (n < 8) return kPcColor[n];
  if (n < 16) return kPcColor[n - 8] + 8;
  return -1;  // beyond the PC's colours: left as it was
}

void ApplySgr(const std::string& params, Rendition& r) {
  std::vector<int> p;
  size_t i = 0;
  while (i <= params.size()) {
    size_t end = params.find_first_of(";:", i);
    if (end == std::string::npos) end = params.size();
    p.push_back(end == i ? 0 : std::atoi(params.substr(i, end - i).c_str()));
    i = end + 1;
  }
  for (size_t k = 0; k < p.size(); ++k) {
    int v = p[k];
    if (v == 0) {
      r = Rendition{};
    } else if (v == 1) {
      r.bold = true;
    } else if (v == 22) {
      r.bold = false;
    } else if (v == 5 || v == 6) {
      r.blink = true;
    } else if (v == 25) {
      r.blink = false;
    } else if (v >= 30 && v <= 37) {
      r.fg = kPcColor[v - 30];
    } else if (v == 39) {
      r.fg = 7;
    } else if (v >= 40 && v <= 47) {
      r.bg = kPcColor[v - 40];
    } else if (v == 49) {
      r.bg = 0;
    } else if (v >= 90 && v <= 97) {
      r.fg = kPcColor[v - 90] + 8;
    } else if (v >= 100 && v <= 107) {
      r.bg = kPcColor[v - 100] + 8;  // no PC background: shows as 8..15
    } else if ((v == 38 || v == 48) && k + 1 < p.size()) {
      if (p[k + 1] == 5 && k + 2 < p.size()) {
        int c = Color256ToPc(p[k + 2]);
        if (c >= 0) (v == 38 ? r.fg : r.bg) = c;
        k += 2;
      } else if (p[k + 1] == 2) {
        k += 4;  // direct colour: not a PC colour
      }
    }
  }
}

size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

Screen ParseCapture(const std::string& text) {
  Screen screen;
  screen.rows.assign(25, std::vector<ScreenCell>(80));
  Rendition r;
  int row = 0, col = 0;
  size_t i = 0;
  while (i < text.size() && row < 25) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0x1b && i + 1 < text.size() && text[i + 1] == '[') {
      size_t j = i + 2;
      while (j < text.size() && !(text[j] >= 0x40 && text[j] <= 0x7e)) {
        ++j;
      }
      if (j < text.size() && text[j] == 'm') {
        ApplySgr(text.substr(i + 2, j - i - 2), r);
      }
      i = j + 1;
      continue;
    }
    if (c == '\n') {
      ++row;
      col = 0;
      ++i;
      continue;
    }
    size_t len = std::min(Utf8Length(c), text.size() - i);
    if (col < 80) {
      ScreenCell& cell = screen.rows[row][col];
      cell.ch = text.substr(i, len);
      cell.fg = (r.bold && r.fg < 8) ? r.fg + 8 : r.fg;
      cell.bg = r.bg;
      cell.blink = r.blink;
    }
    ++col;
    i += len;
  }
  return screen;
}

std::string UniqueName() {
  static std::atomic<int> counter{0};
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return "vgl-" + std::to_string(getpid()) + "-" + std::to_string(counter++) +
         "-" + std::to_string(ts.tv_nsec);
}

}  // namespace

std::string Screen::RowText(int row) const {
  std::string s;
  for (const ScreenCell& c : rows[row]) s += c.ch;
  size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? "" : s.substr(0, end + 1);
}

std::string Screen::Text() const {
  std::vector<std::string> lines;
  for (size_t r = 0; r < rows.size(); ++r) {
    lines.push_back(RowText(static_cast<int>(r)));
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string text;
  for (size_t r = 0; r < lines.size(); ++r) {
    if (r > 0) text += '\n';
    text += lines[r];
  }
  return text;
}

std::vector<int> Screen::Foregrounds(int row, int col, int count) const {
  std::vector<int> v;
  for (int c = col; c < col + count; ++c) v.push_back(At(row, c).fg);
  return v;
}

int Screen::FindRow(const std::string& needle) const {
  for (size_t r = 0; r < rows.size(); ++r) {
    if (RowText(static_cast<int>(r)).find(needle) != std::string::npos) {
      return static_cast<int>(r);
    }
  }
  return -1;
}

TermSession::TermSession(const std::string& program,
                         const std::vector<std::string>& args,
                         const std::string& cwd,
                         const std::map<std::string, std::string>& env,
                         int columns, int rows) {
  socket_ = UniqueName();
  // The session's settings: the pane is the whole 80x25 screen (no status
  // line), and it stays after the program ends, with no message of its own,
  // so its exit status and last screen can be read.
  config_file_ = "/tmp/" + socket_ + ".conf";
  status_file_ = "/tmp/" + socket_ + ".status";
  FILE* conf = std::fopen(config_file_.c_str(), "w");
  if (conf == nullptr) throw std::runtime_error("cannot write tmux config");
  std::fputs(
      "set -g status off\n"
      "set -g remain-on-exit on\n"
      "set -g remain-on-exit-format \"\"\n"
      "set -g history-limit 0\n"
      "set -g default-terminal screen\n",
      conf);
  std::fclose(conf);
  std::vector<std::string> cmd = {"new-session", "-d",
                                  "-x",          std::to_string(columns),
                                  "-y",          std::to_string(rows),
                                  "-s",          "main",
                                  "-c",          cwd};
  for (const auto& [name, value] : env) {
    cmd.push_back("-e");
    cmd.push_back(name + "=" + value);
  }
  // tmux may close a pane before it has collected the program's status, and
  // then never shows it; so a shell around the program writes it to a file.
  // The shell catches (rather than ignores) the signals, so the program
  // still gets their default action, and $? is 128 + signal then.
  cmd.insert(cmd.end(), {"--", "/bin/sh", "-c",
                         "f=$1; shift; trap : INT TERM HUP; \"$@\"; "
                         "echo $? > \"$f.tmp\"; mv \"$f.tmp\" \"$f\"",
                         "sh", status_file_});
  std::vector<std::string> command = {program};
  command.insert(command.end(), args.begin(), args.end());
  command = EmulatedCommand(command);
  cmd.insert(cmd.end(), command.begin(), command.end());
  TmuxResult r = Tmux(socket_, config_file_, cmd);
  if (r.status != 0) {
    throw std::runtime_error("tmux new-session failed for " + program);
  }
}

TermSession::~TermSession() {
  Tmux(socket_, "", {"kill-server"});
  std::remove(config_file_.c_str());
  std::remove(status_file_.c_str());
  std::remove((status_file_ + ".tmp").c_str());
}

void TermSession::Type(const std::string& text) {
  // Hex keys, so every byte arrives exactly as given.
  std::vector<std::string> cmd = {"send-keys", "-t", "main", "-H"};
  for (unsigned char c : text) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", c);
    cmd.push_back(hex);
  }
  if (text.empty()) return;
  Tmux(socket_, "", cmd);
}

void TermSession::SendKey(const std::string& tmux_key_name) {
  Tmux(socket_, "", {"send-keys", "-t", "main", tmux_key_name});
}

bool TermSession::WaitForText(const std::string& needle, int timeout_ms) {
  long deadline = NowMs() + timeout_ms;
  for (;;) {
    // Rows are searched whole too, so a needle may end in blanks ("Name: ").
    Screen s = Capture();
    if (s.Text().find(needle) != std::string::npos) return true;
    for (const auto& row : s.rows) {
      std::string text;
      for (const ScreenCell& c : row) text += c.ch;
      if (text.find(needle) != std::string::npos) return true;
    }
    if (NowMs() >= deadline) return false;
    usleep(20 * 1000);
  }
}

bool TermSession::WaitForExit(int timeout_ms) {
  long deadline = NowMs() + timeout_ms;
  for (;;) {
    FILE* f = std::fopen(status_file_.c_str(), "r");
    if (f != nullptr) {
      int code = -1;
      int n = std::fscanf(f, "%d", &code);
      std::fclose(f);
      if (n == 1) {
        exit_code_ = code;
        return true;
      }
    }
    if (NowMs() >= deadline) return false;
    usleep(20 * 1000);
  }
}

Screen TermSession::Capture() {
  TmuxResult r =
      Tmux(socket_, "", {"capture-pane", "-p", "-e", "-N", "-t", "main"});
  Screen screen = ParseCapture(r.out);
  TmuxResult cur = Tmux(
      socket_, "", {"display", "-p", "-t", "main", "#{cursor_x} #{cursor_y}"});
  std::sscanf(cur.out.c_str(), "%d %d", &screen.cursor_col, &screen.cursor_row);
  return screen;
}
