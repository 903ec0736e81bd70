// Helpers shared by the tests, on a POSIX host: temporary directories under
// /tmp, file modes, the user nobody, a file size limit, and running a built
// program with its standard streams on pipes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "tests/test_support.h"

namespace fs = std::filesystem;

// Creates and clears scratch directories, changes modes and users, and runs programs as child
// processes. RunProgram forks, the child goes through ExecCommand and EmulatedCommand, and the
// parent feeds and drains three pipes until both outputs close, then collects the status.
// RunProgramAsNobody prepares ownership and a reachable copy first, then uses the same path.
// Failures before the fork throw, while those in the child show only as exit codes.
ScopedTempDir::ScopedTempDir() {
  char name[] = "/tmp/vgltest.XXXXXX";
  if (mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = name;
}

ScopedTempDir::~ScopedTempDir() {
  std::error_code ec;
  // Tests make files read-only; make them removable again.
  for (auto it = fs::recursive_directory_iterator(path_, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Runs before the iterator advances, so a directory closed to its owner is opened up before
    // the walk descends into it.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add,
                    ec);
  }
  fs::remove_all(path_, ec);
}

bool MakeDir(const std::string& path, unsigned mode) {
  return mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0;
}

bool SetMode(const std::string& path, unsigned mode) {
  return chmod(path.c_str(), static_cast<mode_t>(mode)) == 0;
}

bool RunningAsRoot() { return geteuid() == 0; }

bool BecomeNobody() {
  if (geteuid() != 0) return true;
  constexpr uid_t kNobody = 65534;
  // The group goes first: once setuid has given up root, setgid would be refused.
  return setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

void LimitFileSize(long bytes) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  setrlimit(RLIMIT_FSIZE, &limit);
}

std::string BinDir() {
  char self[4096];
  // readlink writes no terminating zero, so one byte of the buffer is held back for it.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "bin";
  self[n] = '\0';
  return fs::path(self).parent_path().string();
}

bool UnderEmulator() {
#ifdef VGL_TEST_EMULATOR
  return true;
#else
  return false;
#endif
}

#ifdef VGL_TEST_EMULATOR
namespace {

// The processor an ELF file is for (e_machine, in the file's byte order),
// or -1 for a file that is no ELF.
int ElfMachine(const std::string& path) {
  unsigned char h[20];
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return -1;
  size_t got = std::fread(h, 1, sizeof h, f);
  std::fclose(f);
  if (got < sizeof h || std::memcmp(h,
                                    "\x7f"
                                    "ELF",
                                    4) != 0)
    return -1;
  // Byte 5 gives the byte order, 2 meaning high byte first. A little-endian file with 3E 00 at
  // bytes 18 and 19 gives 0x003E, or 62.
  return h[5] == 2 ? h[18] << 8 | h[19] : h[19] << 8 | h[18];
}

}  // namespace
#endif

std::vector<std::string> EmulatedCommand(const std::vector<std::string>& argv) {
#ifdef VGL_TEST_EMULATOR
  // Built programs are for the processor the tests themselves are for.
  static const int kOwnMachine = ElfMachine("/proc/self/exe");
  std::vector<std::string> emulator;
  std::string word;
  // The added space ends the last word too, so "qemu-arm -U LD_PRELOAD" yields three words without
  // a special case after the loop.
  for (char c : std::string(VGL_TEST_EMULATOR) + " ") {
    if (c != ' ') {
      word += c;
    } else if (!word.empty()) {
      emulator.push_back(word);
      word.clear();
    }
  }
  std::vector<std::string> out;
  for (const std::string& arg : argv) {
    // Checks every argument, not just the first, so a built program behind a wrapper such as env
    // is found. A word that names no readable file gives -1 and is passed on unchanged.
    if (!arg.empty() && ElfMachine(arg) == kOwnMachine) {
      out.insert(out.end(), emulator.begin(), emulator.end());
    }
    out.push_back(arg);
  }
  return out;
#else
  return argv;
#endif
}

void ExecCommand(const std::vector<std::string>& argv) {
  std::vector<std::string> command = EmulatedCommand(argv);
  std::vector<char*> cargv;
  // These pointers borrow from command, which must stay alive and unchanged until execv.
  for (std::string& arg : command) cargv.push_back(arg.data());
  cargv.push_back(nullptr);
  execv(cargv[0], cargv.data());
}

// Does one read per call, so a busy stream cannot keep the caller from the other one. End of file
// or a real error clears open; an interrupted or empty read leaves it set for the next poll.
static void DrainInto(int fd, std::string& sink, bool& open) {
  char buf[4096];
  ssize_t n = read(fd, buf, sizeof buf);
  if (n > 0) {
    sink.append(buf, static_cast<size_t>(n));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    open = false;
  }
}

namespace {

// libfaketime keeps what it shares with its children in /dev/shm under its
// process number (faketime_shm_PID, sem.faketime_sem_PID) and leaves it
// there when it is killed; a later start that gets the same number fails
// with "shm_open failed: File exists". What is left for processes that are
// gone goes before each start of a program with it.
void ClearFaketimeLeftovers() {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/dev/shm", ec)) {
    const std::string name = e.path().filename().string();
    std::string pid;
    for (const char* prefix : {"faketime_shm_", "sem.faketime_sem_"}) {
      if (name.rfind(prefix, 0) == 0) pid = name.substr(std::strlen(prefix));
    }
    // At most nine digits, so the number fits a pid_t and stol cannot throw.
    if (pid.empty() || pid.size() > 9 ||
        pid.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    // Signal 0 only asks whether the process exists. A live process of another user fails with
    // EPERM, not ESRCH, and its file is kept.
    if (kill(static_cast<pid_t>(std::stol(pid)), 0) != 0 && errno == ESRCH) {
      fs::remove(e.path(), ec);
    }
  }
}

}  // namespace

ProgramResult RunProgram(const std::string& program,
                         const std::vector<std::string>& args,
                         const std::string& cwd, const std::string& input,
                         const std::map<std::string, std::string>& env,
                         int timeout_seconds) {
  bool faketime = program.find("faketime") != std::string::npos;
  for (const std::string& arg : args) {
    faketime |= arg.find("faketime") != std::string::npos;
  }
  if (faketime) ClearFaketimeLeftovers();
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0 || pipe(err_pipe) != 0) {
    throw std::runtime_error("pipe failed");
  }
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    // The child must drop its spare copy of the input's write end, or its standard input would
    // never reach end of file.
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1],
                   err_pipe[0], err_pipe[1]}) {
      close(fd);
    }
    // 126 marks a directory that could not be entered, 127 a program that could not be started. A
    // relative program path is resolved from cwd, as the change comes first.
    if (chdir(cwd.c_str()) != 0) _exit(126);
    for (const auto& [key, value] : env) setenv(key.c_str(), value.c_str(), 1);
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    ExecCommand(argv);
    _exit(127);
  }
  // With the parent's copies of the write ends gone, the output pipes reach end of file once the
  // child side has closed them.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  // A program may end without reading all its input; the write then fails with EPIPE instead of
  // killing the test process.
  signal(SIGPIPE, SIG_IGN);

  ProgramResult result;
  size_t fed = 0;
  int in_fd = in_pipe[1];
  if (input.empty()) {
    close(in_fd);
    in_fd = -1;
  }
  bool out_open = true, err_open = true;
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  // Ends when both outputs are closed, not when the program exits, so a descendant still holding
  // one keeps the loop going until the timeout.
  while (out_open || err_open) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Compares whole seconds: with a limit of 20, a start at 100.9 runs out at 121.0, after 20.1
    // seconds, and a start at 100.0 after 21. Output read so far stays in the result.
    if (now.tv_sec - start.tv_sec > timeout_seconds) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      if (in_fd >= 0) close(in_fd);
      close(out_pipe[0]);
      close(err_pipe[0]);
      result.exit_code = -1;
      return result;
    }
    struct pollfd fds[3];
    int count = 0;
    if (out_open) fds[count++] = {out_pipe[0], POLLIN, 0};
    if (err_open) fds[count++] = {err_pipe[0], POLLIN, 0};
    if (in_fd >= 0) fds[count++] = {in_fd, POLLOUT, 0};
    // Wakes at least every 200 ms, so the time limit is checked even when the program is silent.
    if (poll(fds, count, 200) <= 0) continue;
    for (int i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == out_pipe[0]) {
        DrainInto(out_pipe[0], result.out, out_open);
      } else if (fds[i].fd == err_pipe[0]) {
        DrainInto(err_pipe[0], result.err, err_open);
      } else {
        ssize_t n = write(in_fd, input.data() + fed, input.size() - fed);
        if (n > 0) fed += static_cast<size_t>(n);
        // A real error counts as all input fed, so the pipe is closed below and polled no more.
        if (n < 0 && errno != EINTR && errno != EAGAIN) fed = input.size();
        if (fed == input.size()) {
          close(in_fd);
          in_fd = -1;
        }
      }
    }
  }
  if (in_fd >= 0) close(in_fd);
  close(out_pipe[0]);
  close(err_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A program killed by SIGKILL, signal 9, gives 137.
  result.exit_code =
      WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

ProgramResult RunProgramAsNobody(const std::string& program,
                                 const std::string& dir, const std::string& cwd,
                                 const std::string& input) {
  if (geteuid() != 0) return RunProgram(program, {}, cwd, input);
  constexpr uid_t kNobody = 65534;
  chown(dir.c_str(), kNobody, kNobody);
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    // lchown changes a symbolic link itself, leaving its target's owner alone.
    lchown(e.path().c_str(), kNobody, kNobody);
  }
  ScopedTempDir copy_dir;
  // mkdtemp makes the directory for its owner only, so nobody could not reach the copy without
  // this.
  chmod(copy_dir.path().c_str(), 0755);
  const std::string copy = copy_dir.File(fs::path(program).filename().string());
  fs::copy_file(program, copy);
  chmod(copy.c_str(), 0755);
  // Only the child changes user; the test stays root and can remove both directories later. The
  // supplementary groups are cleared because root's could still grant access. copy_dir lives until
  // RunProgram has returned.
  return RunProgram("/usr/bin/setpriv",
                    {"--reuid=65534", "--regid=65534", "--clear-groups", copy},
                    cwd, input);
}

bool PosixHostSemantics() { return true; }

// Counts only children already waited for, which RunProgram does before it returns. It is a peak
// over them, not a sum, so a later smaller program does not lower it.
long LargestChildMemoryKiB() {
  struct rusage usage;
  if (getrusage(RUSAGE_CHILDREN, &usage) != 0) return -1;
  return usage.ru_maxrss;  // KiB on Linux
}

long LargestOwnMemoryKiB() {
  struct rusage usage;
  if (getrusage(RUSAGE_SELF, &usage) != 0) return -1;
  return usage.ru_maxrss;
}
