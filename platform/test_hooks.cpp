// The fault points of test builds, driven by the environment:
//   VGL_FAULT=K:ACTION  at the K-th change (counting from 1) ACTION happens:
//                       enospc or eio (the call fails with that errno),
//                       short (half of a write is written, then ENOSPC),
//                       kill (the program is killed with SIGKILL there).
//   VGL_FAULT_OPS=LIST  counts only these kinds (write,sync,rename,truncate,
//                       remove; all when unset).
//   VGL_FAULT_COUNT=F   at exit, the number of changes counted goes to F.
//   VGL_LOCK_WAIT=S     the nightly run waits S seconds for a lock.
// Test code in the same process may set them too (FaultsReset rereads).
#include "platform/test_hooks.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
  if (plan.action == "eio") return EIO;
  if (plan.action == "short" && op == FaultOp::kWrite && size != nullptr &&
      *size > 1) {
    *size /= 2;
  }
  return ENOSPC;
}

int LockWaitSeconds() {
  const char* wait = std::getenv("VGL_LOCK_WAIT");
  return wait != nullptr && *wait != '\0' ? std::atoi(wait) : 60;
}

// Lets a test in the same process start counting afresh after changing the
// environment.
void FaultsReset() { plan.read = false; }
