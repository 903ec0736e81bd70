// The fault points of test builds, driven by the environment:
//   VGL_FAULT=K:ACTION  at the K-th change (counting from 1) ACTION happens:
//                       enospc or eio (the call fails with that errno, or
//                       on Windows ERROR_DISK_FULL or ERROR_WRITE_FAULT,
//                       ERROR_READ_FAULT for a read),
//                       short (half of a write is written, then ENOSPC),
//                       kill (the program is killed there: SIGKILL, or on
//                       Windows TerminateProcess with exit code 137),
//                       power (a power cut: every file loses what was
//                       written to it since its last sync, then the
//                       program is killed), power=NAME (only the file
//                       NAME loses its writes; case-insensitive). All of
//                       them work alike on both hosts.
//   VGL_FAULT_OPS=LIST  counts only these kinds: write, sync, rename,
//                       truncate, remove (all five when unset), and read
//                       (each read of a file's bytes) and open (each open
//                       of a file), which count only when named here, so
//                       a count of changes is the same with or without
//                       them in the code.
//   VGL_FAULT_COUNT=F   at exit, the number of points counted goes to F.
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

// Every file (or the one named) gets back what it held at its last sync.
void LoseUnsyncedWrites(const char* only) {
  for (const auto& [path, contents] : synced_contents) {
    size_t slash = path.find_last_of("/\\:");
    const char* base =
        slash == std::string::npos ? path.c_str() : path.c_str() + slash + 1;
    if (only != nullptr && strcasecmp(base, only) != 0) continue;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) continue;
    std::fwrite(contents.data(), 1, contents.size(), f);
    std::fclose(f);
  }
}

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
    case FaultOp::kRead:
      return "read";
    case FaultOp::kOpen:
      return "open";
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
  // Reads and opens count only when asked for by name.
  bool named = plan.ops.find(OpName(op)) != std::string::npos;
  bool counted = op == FaultOp::kRead || op == FaultOp::kOpen
                     ? named
                     : plan.ops.empty() || named;
  if (!counted) return 0;
  if (++plan.count != plan.target) return 0;
  if (plan.action == "kill") StopHere();
  if (plan.action.rfind("power", 0) == 0) {
    LoseUnsyncedWrites(plan.action.size() > 6 ? plan.action.c_str() + 6
                                              : nullptr);
    StopHere();
  }
  if (plan.action == "eio") return EIO;
  if (plan.action == "short" && op == FaultOp::kWrite && size != nullptr &&
      *size > 1) {
    *size /= 2;
  }
  return ENOSPC;
}

void NoteFileChange(const std::string& path) {
  if (!plan.read) ReadPlan();
  if (plan.target == 0 || plan.action.rfind("power", 0) != 0) return;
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
}

void NoteFileSynced(const std::string& path) { synced_contents.erase(path); }

void NoteAllSynced() { synced_contents.clear(); }

const char* TestBootId() {
  const char* id = std::getenv("VGL_BOOT_ID");
  return id != nullptr && *id != '\0' ? id : nullptr;
}

const char* TestFileSystemKind(const std::string& path) {
  const char* kind = std::getenv("VGL_FS_KIND");
  if (kind == nullptr || *kind == '\0') return nullptr;
  std::string text = kind;
  if (text.rfind("network:", 0) == 0) {
    return path.rfind(text.substr(8), 0) == 0 ? "network" : "local";
  }
  return text == "network" ? "network" : "local";
}

int LockWaitSeconds() {
  const char* wait = std::getenv("VGL_LOCK_WAIT");
  return wait != nullptr && *wait != '\0' ? std::atoi(wait) : 60;
}

// Lets a test in the same process start counting afresh after changing the
// environment.
void FaultsReset() { plan.read = false; }
