// The fault points of test builds, driven by the environment:
//   VGL_FAULT=K:ACTION  at the K-th change (counting from 1) ACTION happens:
//                       enospc or eio (the call fails with that errno, or
//                       on Windows ERROR_DISK_FULL or ERROR_WRITE_FAULT,
//                       ERROR_READ_FAULT for a read),
//                       short (half of a write is written, then ENOSPC),
//                       nomem (the call throws std::bad_alloc, as an
//                       allocation that finds no memory does), throw (it
//                       throws an exception no routine expects),
//                       kill (the program is killed there: SIGKILL, or on
//                       Windows TerminateProcess with exit code 137),
//                       or a power cut, then the program is killed:
//                         power         every write and truncate since
//                                       its file's last sync is lost;
//                         power=NAME    only those of the file NAME
//                                       (case-insensitive);
//                         power-lose=I  only the I-th of them (counting
//                                       from 1 over every file, in the
//                                       order they were made);
//                         power-keep=I  all but the I-th;
//                         power-hole=I  all, and the I-th leaves zeros of
//                                       its size where it wrote (an append
//                                       whose size reached the disk, its
//                                       bytes not);
//                         power-random=S  each one lost or kept by a
//                                       generator seeded with S.
//                       A lost write gives back the bytes it overwrote (and
//                       a file it lengthened its end), as if the file had
//                       taken only the changes kept, in their order. All of
//                       them work alike on both hosts.
//   VGL_FAULT_OPS=LIST  counts only these kinds: write, sync, rename,
//                       truncate, remove (all five when unset), and read
//                       (each read of a file's bytes) and open (each open
//                       of a file), which count only when named here, so
//                       a count of changes is the same with or without
//                       them in the code.
//   VGL_FAULT_COUNT=F   at exit, the number of points counted goes to F.
//   VGL_POWER_WRITES=F  at a power cut, the writes and truncates not synced
//                       go to F first, one a line: "I KIND OFFSET SIZE
//                       PATH", KIND append (a write at or past the end),
//                       write or truncate (OFFSET the new length, SIZE 0).
//   VGL_FAIL_FILE=NAME  every write and truncate of the file NAME
//                       (case-insensitive) fails with ENOSPC.
//   VGL_CHANGE_LOG=F    each change, as it comes, goes to F: a line "K KIND
//                       SIZE PATH" (K counting every kind of change, KIND
//                       write, sync, rename, truncate or remove, SIZE the
//                       bytes of a write, else 0; a directory's sync names
//                       the file whose entry it keeps, a rename the new
//                       name).
//   VGL_LORD=K          LORD writes once the K-th change (counting every
//                       kind of change, whatever VGL_FAULT_OPS says) is
//                       made, before the program's next file operation, or
//                       as it ends when none follows:
//   VGL_LORD_WRITES=L   what LORD writes, one write a line: PATH, a tab, AT,
//                       a tab and the bytes in hex; AT is an offset, "end"
//                       (the bytes appended) or "empty" (the file emptied).
//                       LORD's writes are outside the power cut: none is
//                       ever lost.
//   VGL_LORD_DONE=F     for each write LORD made, a line "K SIZE PATH" goes
//                       to F: the change it followed (0: at the end) and the
//                       size the file had before it (-1: there was none).
//   VGL_LOCK_WAIT=S     the nightly run waits S seconds for a lock.
//   VGL_BOOT_ID=ID      the boot the machine is in (CurrentBootId), so a test
//                       can restart the machine after a power cut.
//   VGL_FS_KIND=KIND    the file system the files are on: local or network
//                       (every file), or network:DIR (the files under the
//                       host directory DIR; the others local).
// Test code in the same process may set them too (FaultsReset rereads).
#include "platform/test_hooks.h"

#include "platform/dos_names.h"
#include "platform/errors.h"
#include "platform/files_host.h"
#include "platform/problem_lines.h"
#include "platform/program.h"
#include "platform/random.h"
#include "platform/terminal.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// How a power cut chooses the changes it loses.
enum class PowerCut { kNone, kAll, kFile, kLose, kKeep, kHole, kRandom };

struct LordWrite {
  std::string path;
  std::string at;  // an offset, "end" or "empty"
  std::string bytes;
};

struct FaultPlan {
  bool read = false;
  long target = 0;  // 0: no fault
  std::string action;
  std::string ops;  // "" counts every kind
  long count = 0;
  PowerCut power = PowerCut::kNone;
  std::string power_file;     // kFile's
  unsigned long power_n = 0;  // kLose, kKeep, kHole: I; kRandom: the seed
  std::string fail_file;      // VGL_FAIL_FILE
  long lord_after = 0;        // VGL_LORD; 0: LORD does not write
  bool lord_done = false;
  long changes = 0;  // every change so far, for LORD
  std::vector<LordWrite> lord;
};

FaultPlan plan;
void (*in_process_stop)(bool power_cut) = nullptr;
bool run_ended = false;

// ---- The power cut's model: what each file held at its last sync and the
// changes made to it since, in order.

struct Change {
  std::string key;  // the file's
  bool truncate = false;
  bool append = false;  // a write at or past the end
  bool lords = false;   // LORD's: never lost
  int64_t offset = 0;   // a truncate's new length
  std::string bytes;
};

struct Tracked {
  std::string path;  // as the program names it
  std::string synced;
  int64_t size = 0;  // now, with every change
};

std::map<std::string, Tracked> tracked;  // by key
std::vector<Change> changes;             // since the files' last syncs

// One name for one file, however the program's path spells it.
std::string KeyOf(const std::string& path) {
  std::error_code error;
  std::filesystem::path p = std::filesystem::absolute(path, error);
  std::string key = (error ? std::filesystem::path(path) : p)
                        .lexically_normal()
                        .generic_string();
#ifdef _WIN32
  for (char& c : key) c = static_cast<char>(std::tolower(c));
#endif
  return key;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of("/\\:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The files are read and written through the host's primitives in use
// (the in-memory host's, in a test that put one in place), past the fault
// points: what the power cut and LORD do is no change of the program's.
bool ReadFile(const std::string& path, std::string& contents) {
  contents.clear();
  HostHandle handle;
  if (HostOpen(path, kHostRead, handle) != 0) return false;
  char block[65536];
  size_t got = 0;
  bool ok = true;
  for (int64_t at = 0;; at += static_cast<int64_t>(got)) {
    if (HostReadAt(handle, block, sizeof block, at, got) != 0) ok = false;
    if (!ok || got == 0) break;
    contents.append(block, got);
  }
  HostClose(handle);
  return ok;
}

// Writes bytes at offset of the file at path (made when missing), or with
// truncate empties it first.
void WriteFile(const std::string& path, const std::string& bytes,
               int64_t offset, bool truncate) {
  HostHandle handle;
  unsigned flags = kHostWrite | kHostCreate;
  if (truncate) flags |= kHostTruncate;
  if (HostOpen(path, flags, handle) != 0) return;
  if (!bytes.empty()) HostWriteAt(handle, bytes.data(), bytes.size(), offset);
  HostClose(handle);
}

bool Tracking() { return plan.power != PowerCut::kNone; }

Tracked& Track(const std::string& path, const std::string& key) {
  auto at = tracked.find(key);
  if (at != tracked.end()) return at->second;
  Tracked& t = tracked[key];
  t.path = path;
  ReadFile(path, t.synced);
  t.size = static_cast<int64_t>(t.synced.size());
  return t;
}

void Forget(const std::string& key) {
  tracked.erase(key);
  changes.erase(std::remove_if(changes.begin(), changes.end(),
                               [&](const Change& c) { return c.key == key; }),
                changes.end());
}

void AddWrite(const std::string& path, const void* data, size_t size,
              int64_t offset, bool lords) {
  std::string key = KeyOf(path);
  Tracked& t = Track(path, key);
  Change c;
  c.key = key;
  c.lords = lords;
  c.offset = offset < 0 ? t.size : offset;
  c.append = c.offset >= t.size;
  c.bytes.assign(static_cast<const char*>(data), size);
  t.size = std::max(t.size, c.offset + static_cast<int64_t>(size));
  changes.push_back(std::move(c));
}

void AddTruncate(const std::string& path, int64_t length, bool lords) {
  std::string key = KeyOf(path);
  Tracked& t = Track(path, key);
  Change c;
  c.key = key;
  c.lords = lords;
  c.truncate = true;
  c.offset = length;
  t.size = length;
  changes.push_back(std::move(c));
}

void Apply(std::string& contents, const Change& c, bool as_zeros) {
  if (c.truncate) {
    contents.resize(static_cast<size_t>(c.offset), '\0');
    return;
  }
  size_t end = static_cast<size_t>(c.offset) + c.bytes.size();
  if (contents.size() < end) contents.resize(end, '\0');
  if (as_zeros) {
    std::fill(contents.begin() + static_cast<long>(c.offset),
              contents.begin() + static_cast<long>(end), '\0');
  } else {
    std::copy(c.bytes.begin(), c.bytes.end(),
              contents.begin() + static_cast<long>(c.offset));
  }
}

uint64_t Mix(uint64_t x) {  // splitmix64's
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Whether the n-th of the program's changes (from 1) survives the cut, and
// whether as zeros.
bool Kept(const Change& c, unsigned long n, bool& as_zeros) {
  as_zeros = false;
  switch (plan.power) {
    case PowerCut::kNone:
      return true;
    case PowerCut::kAll:
      return false;
    case PowerCut::kFile:
      return strcasecmp(BaseName(tracked[c.key].path).c_str(),
                        plan.power_file.c_str()) != 0;
    case PowerCut::kLose:
      return n != plan.power_n;
    case PowerCut::kKeep:
      return n == plan.power_n;
    case PowerCut::kHole:
      as_zeros = n == plan.power_n;
      return as_zeros;
    case PowerCut::kRandom:
      return (Mix(plan.power_n * 1000003ull + n) & 1) != 0;
  }
  return false;
}

void ListChanges() {
  const char* file = std::getenv("VGL_POWER_WRITES");
  if (file == nullptr || *file == '\0') return;
  std::FILE* out = std::fopen(file, "w");
  if (out == nullptr) return;
  unsigned long n = 0;
  for (const Change& c : changes) {
    if (c.lords) continue;
    std::fprintf(out, "%lu %s %lld %zu %s\n", ++n,
                 c.truncate ? "truncate"
                 : c.append ? "append"
                            : "write",
                 static_cast<long long>(c.offset), c.bytes.size(),
                 tracked[c.key].path.c_str());
  }
  std::fclose(out);
}

// Every file gets what it held at its last sync and the changes the cut
// keeps.
void CutThePower() {
  ListChanges();
  std::map<std::string, std::string> contents;
  for (const auto& [key, t] : tracked) contents[key] = t.synced;
  unsigned long n = 0;
  for (const Change& c : changes) {
    bool as_zeros = false;
    bool kept = c.lords || Kept(c, ++n, as_zeros);
    if (kept) Apply(contents[c.key], c, as_zeros);
  }
  for (const auto& [key, bytes] : contents) {
    WriteFile(tracked[key].path, bytes, 0, true);
  }
}

// The program dies on the spot, as from SIGKILL: no exit handlers, no
// buffers flushed. In a test's own process its files stop changing and
// the stop unwinds to the test.
[[noreturn]] void StopHere(bool power_cut) {
  if (in_process_stop != nullptr) {
    in_process_stop(power_cut);
    throw FaultStop{};
  }
#ifdef _WIN32
  TerminateProcess(GetCurrentProcess(), 137);
#else
  kill(getpid(), SIGKILL);
#endif
  for (;;) {
  }
}

// ---- LORD writing while the program runs.

std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes +=
        static_cast<char>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
  }
  return bytes;
}

void ParseLordWrites(const char* text) {
  std::string all = text;
  size_t at = 0;
  while (at < all.size()) {
    size_t end = all.find('\n', at);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(at, end - at);
    at = end + 1;
    size_t tab1 = line.find('\t');
    size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string::npos) continue;
    plan.lord.push_back({line.substr(0, tab1),
                         line.substr(tab1 + 1, tab2 - tab1 - 1),
                         FromHex(line.substr(tab2 + 1))});
  }
}

void LordWrites(long after) {
  plan.lord_done = true;
  const char* done = std::getenv("VGL_LORD_DONE");
  std::FILE* told =
      done != nullptr && *done != '\0' ? std::fopen(done, "a") : nullptr;
  for (const LordWrite& w : plan.lord) {
    std::string before;
    long long size =
        ReadFile(w.path, before) ? static_cast<long long>(before.size()) : -1;
    if (told != nullptr) {
      std::fprintf(told, "%ld %lld %s\n", after, size, w.path.c_str());
    }
    if (w.at == "empty") {
      WriteFile(w.path, "", 0, true);
      if (Tracking() && tracked.count(KeyOf(w.path)) != 0) {
        AddTruncate(w.path, 0, true);
      }
    } else {
      int64_t offset =
          w.at == "end" ? (size < 0 ? 0 : size) : std::atoll(w.at.c_str());
      WriteFile(w.path, w.bytes, offset, false);
      if (Tracking() && tracked.count(KeyOf(w.path)) != 0) {
        AddWrite(w.path, w.bytes.data(), w.bytes.size(), offset, true);
      }
    }
  }
  if (told != nullptr) std::fclose(told);
}

// LORD's turn comes at the first file operation after his change.
void LordsTurn() {
  if (plan.lord_after > 0 && !plan.lord_done &&
      plan.changes >= plan.lord_after) {
    LordWrites(plan.lord_after);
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

void AtExit() { FaultsEndRun(); }

void EndRun() {
  // LORD writes after a program whose last change was his point.
  if (plan.lord_after > 0 && !plan.lord_done &&
      plan.changes >= plan.lord_after) {
    LordWrites(0);
  }
  const char* file = std::getenv("VGL_FAULT_COUNT");
  if (file == nullptr || *file == '\0') return;
  std::FILE* out = std::fopen(file, "w");
  if (out == nullptr) return;
  std::fprintf(out, "%ld\n", plan.count);
  std::fclose(out);
}

void ReadPowerCut() {
  const std::string& a = plan.action;
  if (a == "power") {
    plan.power = PowerCut::kAll;
  } else if (a.rfind("power=", 0) == 0) {
    plan.power = PowerCut::kFile;
    plan.power_file = a.substr(6);
  } else {
    const struct {
      const char* name;
      PowerCut cut;
    } kinds[] = {{"power-lose=", PowerCut::kLose},
                 {"power-keep=", PowerCut::kKeep},
                 {"power-hole=", PowerCut::kHole},
                 {"power-random=", PowerCut::kRandom}};
    for (const auto& kind : kinds) {
      if (a.rfind(kind.name, 0) != 0) continue;
      plan.power = kind.cut;
      plan.power_n =
          std::strtoul(a.c_str() + std::strlen(kind.name), nullptr, 10);
    }
  }
}

void ReadPlan() {
  plan = FaultPlan{};
  tracked.clear();
  changes.clear();
  plan.read = true;
  if (const char* f = std::getenv("VGL_FAULT")) {
    const char* colon = std::strchr(f, ':');
    if (colon != nullptr) {
      plan.target = std::atol(f);
      plan.action = colon + 1;
    }
  }
  if (plan.target != 0) ReadPowerCut();
  if (const char* ops = std::getenv("VGL_FAULT_OPS")) plan.ops = ops;
  if (const char* file = std::getenv("VGL_FAIL_FILE")) plan.fail_file = file;
  if (const char* lord = std::getenv("VGL_LORD"))
    plan.lord_after = std::atol(lord);
  if (const char* writes = std::getenv("VGL_LORD_WRITES")) {
    ParseLordWrites(writes);
  }
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(AtExit);
  }
}

// Each change in turn, for a test that looks for one (VGL_CHANGE_LOG).
void LogChange(FaultOp op, const std::string& path, const size_t* size) {
  const char* file = std::getenv("VGL_CHANGE_LOG");
  if (file == nullptr || *file == '\0') return;
  std::FILE* out = std::fopen(file, "a");
  if (out == nullptr) return;
  std::fprintf(out, "%ld %s %zu %s\n", plan.changes, OpName(op),
               op == FaultOp::kWrite && size != nullptr ? *size : 0,
               path.c_str());
  std::fclose(out);
}

bool IsChange(FaultOp op) {
  return op != FaultOp::kRead && op != FaultOp::kOpen;
}

}  // namespace

int FaultPoint(FaultOp op, const std::string& path, size_t* size) {
  if (!plan.read) ReadPlan();
  LordsTurn();
  if (IsChange(op)) {
    ++plan.changes;
    LogChange(op, path, size);
  }
  // Reads and opens count only when asked for by name.
  bool named = plan.ops.find(OpName(op)) != std::string::npos;
  bool counted = !IsChange(op) ? named : plan.ops.empty() || named;
  if (counted && ++plan.count == plan.target) {
    if (plan.action == "kill") StopHere(false);
    if (plan.power != PowerCut::kNone) {
      CutThePower();
      StopHere(true);
    }
    if (plan.action == "nomem") throw std::bad_alloc();
    if (plan.action == "throw") throw std::runtime_error("fault point");
    if (plan.action == "eio") return EIO;
    if (plan.action == "short" && op == FaultOp::kWrite && size != nullptr &&
        *size > 1) {
      *size /= 2;
    }
    return ENOSPC;
  }
  // A file whose every change fails.
  if ((op == FaultOp::kWrite || op == FaultOp::kTruncate) &&
      !plan.fail_file.empty() &&
      strcasecmp(BaseName(path).c_str(), plan.fail_file.c_str()) == 0) {
    return ENOSPC;
  }
  return 0;
}

void NoteFileWrite(const std::string& path, const void* data, size_t size,
                   int64_t offset) {
  if (!plan.read) ReadPlan();
  if (Tracking() && !path.empty()) AddWrite(path, data, size, offset, false);
}

void NoteFileTruncate(const std::string& path, int64_t length) {
  if (!plan.read) ReadPlan();
  if (Tracking() && !path.empty()) AddTruncate(path, length, false);
}

void NoteFileSynced(const std::string& path) {
  if (Tracking()) Forget(KeyOf(path));
}

void NoteAllSynced() {
  tracked.clear();
  changes.clear();
}

// The file moves with its changes; the one it replaced is gone.
void NoteFileRenamed(const std::string& from, const std::string& to) {
  if (!Tracking()) return;
  std::string from_key = KeyOf(from), to_key = KeyOf(to);
  if (from_key == to_key) return;
  Forget(to_key);
  auto at = tracked.find(from_key);
  if (at == tracked.end()) return;
  Tracked t = at->second;
  t.path = to;
  tracked.erase(at);
  tracked[to_key] = t;
  for (Change& c : changes) {
    if (c.key == from_key) c.key = to_key;
  }
}

void NoteFileRemoved(const std::string& path) {
  if (Tracking()) Forget(KeyOf(path));
}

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
void FaultsReset() {
  plan.read = false;
  run_ended = false;
}

void StartAsNewProcess() {
  ForgetAllListings();
  ForgetAnswerWriteError();
  ConStartAgain();
  ForgetProblems();
  ForgetWorkInHand();
  SetLastHostError(0);
  SeedRandom(0);
  FaultsReset();
}

void StopInProcess(void (*at_stop)(bool power_cut)) {
  in_process_stop = at_stop;
}

void FaultsEndRun() {
  if (run_ended) return;
  run_ended = true;
  if (!plan.read) ReadPlan();
  EndRun();
}
