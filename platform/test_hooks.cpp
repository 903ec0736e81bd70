// The fault points of test builds, driven by the environment:
//   VGL_FAULT=K:ACTION  at the K-th change (counting from 1) ACTION happens:
//                       enospc or eio (the call fails with that errno),
//                       short (half of a write is written, then ENOSPC),
//                       kill (the program is killed with SIGKILL there),
//                       power (a power cut: every file loses what was
//                       written to it since its last sync, then the
//                       program is killed), power=NAME (only the file
//                       NAME loses its writes; case-insensitive).
//   VGL_FAULT_OPS=LIST  counts only these kinds (write,sync,rename,truncate,
//                       remove; all when unset).
//   VGL_FAULT_COUNT=F   at exit, the number of changes counted goes to F.
//   VGL_LOCK_WAIT=S     the nightly run waits S seconds for a lock.
//   VGL_BOOT_ID=ID      the boot the machine is in (HostBootId), so a test
//                       can restart the machine after a power cut.
// Test code in the same process may set them too (FaultsReset rereads).
#include "platform/test_hooks.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

struct FaultPlan {
  bool read = false;
  long target = 0;  // 0: no fault
  std::string action;
  std::string ops;  // "" counts every kind
  long count = 0;
};

FaultPlan plan;

// What each file held at its last sync (or when this program first wrote
// it), by host path: what a power cut leaves of it.
std::map<std::string, std::string> synced_contents;

#ifndef _WIN32
std::string PathOfFd(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[4096];
  ssize_t n = readlink(link, path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : "";
}

// Every file (or the one named) gets back what it held at its last sync.
void LoseUnsyncedWrites(const char* only) {
  for (const auto& [path, contents] : synced_contents) {
    const char* base = std::strrchr(path.c_str(), '/');
    base = base == nullptr ? path.c_str() : base + 1;
    if (only != nullptr && strcasecmp(base, only) != 0) continue;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) continue;
    std::fwrite(contents.data(), 1, contents.size(), f);
    std::fclose(f);
  }
}
#endif

// The program dies on the spot, as from SIGKILL: no exit handlers, no
// buffers flushed.
[[noreturn]] void StopHere() {
#ifdef _WIN32
  TerminateProcess(GetCurrentProcess(), 137);
#else
  kill(getpid(), SIGKILL);
#endif
  for (;;) {
  }
}

const char* OpName(FaultOp op) {
  switch (op) {
    case FaultOp::kWrite:
      return "write";
    case FaultOp::kSync:
      return "sync";
    case FaultOp::kRename:
      return "rename";
    case FaultOp::kTruncate:
      return "truncate";
    case FaultOp::kRemove:
      return "remove";
  }
  return "";
}

void WriteCountAtExit() {
  const char* file = std::getenv("VGL_FAULT_COUNT");
  if (file == nullptr || *file == '\0') return;
  std::FILE* out = std::fopen(file, "w");
  if (out == nullptr) return;
  std::fprintf(out, "%ld\n", plan.count);
  std::fclose(out);
}

void ReadPlan() {
  plan = FaultPlan{};
  plan.read = true;
  if (const char* f = std::getenv("VGL_FAULT")) {
    const char* colon = std::strchr(f, ':');
    if (colon != nullptr) {
      plan.target = std::atol(f);
      plan.action = colon + 1;
    }
  }
  if (const char* ops = std::getenv("VGL_FAULT_OPS")) plan.ops = ops;
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(WriteCountAtExit);
  }
}

}  // namespace

int FaultPoint(FaultOp op, size_t* size) {
  if (!plan.read) ReadPlan();
  if (!plan.ops.empty() && plan.ops.find(OpName(op)) == std::string::npos) {
    return 0;
  }
  if (++plan.count != plan.target) return 0;
  if (plan.action == "kill") StopHere();
#ifndef _WIN32
  if (plan.action.rfind("power", 0) == 0) {
    LoseUnsyncedWrites(plan.action.size() > 6 ? plan.action.c_str() + 6
                                              : nullptr);
    StopHere();
  }
#endif
  if (plan.action == "eio") return EIO;
  if (plan.action == "short" && op == FaultOp::kWrite && size != nullptr &&
      *size > 1) {
    *size /= 2;
  }
  return ENOSPC;
}

void NoteFileChange(int fd) {
#ifndef _WIN32
  if (plan.target == 0 || plan.action.rfind("power", 0) != 0) return;
  std::string path = PathOfFd(fd);
  if (path.empty() || synced_contents.count(path) != 0) return;
  std::string contents;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) {
      contents.append(block, n);
    }
    std::fclose(f);
  }
  synced_contents[path] = contents;
#else
  (void)fd;
#endif
}

void NoteFileSynced(int fd) {
#ifndef _WIN32
  synced_contents.erase(PathOfFd(fd));
#else
  (void)fd;
#endif
}

void NoteAllSynced() { synced_contents.clear(); }

const char* TestBootId() {
  const char* id = std::getenv("VGL_BOOT_ID");
  return id != nullptr && *id != '\0' ? id : nullptr;
}

int LockWaitSeconds() {
  const char* wait = std::getenv("VGL_LOCK_WAIT");
  return wait != nullptr && *wait != '\0' ? std::atoi(wait) : 60;
}

// Lets a test in the same process start counting afresh after changing the
// environment.
void FaultsReset() { plan.read = false; }
