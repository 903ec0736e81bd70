// The host's primitives as the file layer calls them, each with its fault
// point and its note for the power cut of test builds (files_io.h).
#include "platform/files_io.h"

#include <cerrno>

#include "platform/errors.h"
#include "platform/test_hooks.h"

// Carries the portable file layer's calls to the host, and around most of them asks a test's fault
// point first and keeps the power cut's notes. Writes and truncations are noted before the host
// call, while renames, removals and syncs are noted only once they succeed. The primitives return
// host errors. Failure, OpenFailure, the ReadWhole pair and RefuseDirectory are where these become
// DOS errors. The pointer below is state shared by the whole program.
const HostFileTable* g_host_files = &kHostNativeFiles;

// Returns the table that was in force, so a caller can put it back later; null selects the native
// one, so the pointer set here is never null.
const HostFileTable* InstallHostFiles(const HostFileTable* table) {
  const HostFileTable* was = g_host_files;
  g_host_files = table != nullptr ? table : &kHostNativeFiles;
  return was;
}

namespace fileio {

int Failure(int err, HostOp op) {
  SetLastHostError(err);
  return HostDosError(err, op);
}

std::string ParentDirectory(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  if (slash == 0) return path.substr(0, 1);
  // "C:\X.DAT" gives "C:\", since "C:" alone would mean the current directory of that drive.
  if (slash == 2 && path[1] == ':') return path.substr(0, 3);
  return path.substr(0, slash);
}

int OpenFailure(int err, const std::string& path) {
  err = ErrorOfUnreadDirectory(path, err);
  SetLastHostError(err);
  if (HostErrorIsNotFound(err)) {
    size_t slash = path.find_last_of("/\\");
    // A bare name or one directly under the root has no directory to test. For "a/b.dat" with no
    // directory "a", the answer is 3.
    if (slash != std::string::npos && slash > 0 &&
        !HostIsDirectory(path.substr(0, slash))) {
      return kDosPathNotFound;
    }
  }
  return HostDosError(err, HostOp::kOpen);
}

// The host's error for a test's fault (an errno).
static int FaultError(int fault, FaultOp op) {
  // A full disk keeps its own error; any other fault becomes a read fault or a general I/O error,
  // depending on the operation.
  if (fault == ENOSPC) return HostError(HostErrorKind::kNoSpace);
  return op == FaultOp::kRead || op == FaultOp::kOpen
             ? HostError(HostErrorKind::kReadFault)
             : HostError(HostErrorKind::kIo);
}

int Open(const std::string& path, unsigned flags, HostHandle& handle) {
  // Cleared before the fault point, so a failed open leaves no stale handle with the caller.
  handle = kNoHandle;
  if (int fault = FaultPoint(FaultOp::kOpen, path, nullptr)) {
    return FaultError(fault, FaultOp::kOpen);
  }
  return HostOpen(path, flags, handle);
}

int ReadAt(HostHandle handle, void* data, size_t size, int64_t offset,
           size_t& got) {
  got = 0;
  if (size == 0) return 0;
  if (int fault = FaultPoint(FaultOp::kRead, "", nullptr)) {
    return FaultError(fault, FaultOp::kRead);
  }
  return HostReadAt(handle, data, size, offset, got);
}

int WriteAt(HostHandle handle, const std::string& path, const void* data,
            size_t size, int64_t offset) {
  if (size == 0) return 0;
  size_t chunk = size;
  int fault = FaultPoint(FaultOp::kWrite, path, &chunk);
  // An untouched chunk means the fault stops the whole write. A shortened one, say 256 of 512
  // bytes, is still noted and written below, and the fault is returned afterwards.
  if (fault != 0 && chunk == size) return FaultError(fault, FaultOp::kWrite);
  // Noted first because a host write that fails may already have changed part of the file.
  NoteFileWrite(path, data, chunk, offset);
  int err = HostWriteAt(handle, data, chunk, offset);
  if (err != 0) return err;
  return fault != 0 ? FaultError(fault, FaultOp::kWrite) : 0;
}

int Truncate(HostHandle handle, const std::string& path, int64_t length) {
  if (int fault = FaultPoint(FaultOp::kTruncate, path, nullptr)) {
    return FaultError(fault, FaultOp::kTruncate);
  }
  NoteFileTruncate(path, length);
  return HostTruncate(handle, length);
}

int Sync(HostHandle handle, const std::string& path) {
  if (int fault = FaultPoint(FaultOp::kSync, path, nullptr)) {
    return FaultError(fault, FaultOp::kSync);
  }
  int err = HostSync(handle);
  if (err == 0) NoteFileSynced(path);
  return err;
}

int SyncDirectoryOf(const std::string& path) {
  if (int fault = FaultPoint(FaultOp::kSync, path, nullptr)) {
    return FaultError(fault, FaultOp::kSync);
  }
  return HostSyncDirectory(ParentDirectory(path));
}

int SyncFileSystem(HostHandle handle, const std::string& path, bool& whole) {
  whole = false;
  if (int fault = FaultPoint(FaultOp::kSync, path, nullptr)) {
    return FaultError(fault, FaultOp::kSync);
  }
  int err = HostSyncFileSystem(handle, whole);
  // whole has a meaning only when err is 0: the native host sets it before it tries to sync.
  if (err == 0 && whole) {
    NoteAllSynced();
  } else if (err == 0) {
    NoteFileSynced(path);
  }
  return err;
}

int Rename(const std::string& from, const std::string& to, bool replace) {
  // A rename's fault is matched on the new name, not the old one.
  if (int fault = FaultPoint(FaultOp::kRename, to, nullptr)) {
    return FaultError(fault, FaultOp::kRename);
  }
  int err = HostRename(from, to, replace);
  if (err == 0) NoteFileRenamed(from, to);
  return err;
}

int Remove(const std::string& path) {
  if (int fault = FaultPoint(FaultOp::kRemove, path, nullptr)) {
    return FaultError(fault, FaultOp::kRemove);
  }
  int err = HostRemove(path);
  if (err == 0) NoteFileRemoved(path);
  return err;
}

int Size(HostHandle handle, int64_t& size) {
  size = 0;
  return HostSize(handle, size);
}

int Close(HostHandle handle) { return HostClose(handle); }

// Reads the whole file, from its start, into out; 0 or the DOS error.
template <typename Bytes>
static int ReadWholeInto(HostHandle handle, Bytes& out) {
  constexpr size_t kBlock = 65536;
  for (;;) {
    // The size of out is both the place to append and the file offset, so out must be empty on
    // entry.
    size_t had = out.size();
    // More than memory can hold (a 32-bit host's, for a file over 4 GiB).
    if (had > out.max_size() - kBlock) {
      return Failure(HostError(HostErrorKind::kTooBig), HostOp::kRead);
    }
    out.resize(had + kBlock);
    size_t got = 0;
    int err = ReadAt(handle, reinterpret_cast<uint8_t*>(out.data()) + had,
                     kBlock, static_cast<int64_t>(had), got);
    // Drops the unfilled tail, on a failed read too.
    out.resize(had + got);
    if (err != 0) return Failure(err, HostOp::kRead);
    // A short block marks the end. 70000 bytes take reads of 65536 and 4464; exactly 65536 bytes
    // take a second read that gets 0.
    if (got < kBlock) return kDosOk;
  }
}

int ReadWhole(HostHandle handle, std::string& out) {
  return ReadWholeInto(handle, out);
}
int ReadWhole(HostHandle handle, std::vector<uint8_t>& out) {
  return ReadWholeInto(handle, out);
}

int RefuseDirectory(HostHandle handle) {
  if (!HostIsDirectoryHandle(handle)) return kDosOk;
  // After a nonzero result the caller must neither use nor close the handle.
  HostClose(handle);
  return Failure(HostError(HostErrorKind::kIsDirectory), HostOp::kOpen);
}

int WriteCheck(const std::string& path) {
  int err = HostMayWrite(path);
  if (!HostErrorIsNotFound(err)) {
    // Asked even when the check above gave 0, since a directory can be writable and still not open
    // as a file.
    if (HostIsDirectory(path)) return HostError(HostErrorKind::kIsDirectory);
    return err;
  }
  std::string dir = ParentDirectory(path);
  if (!HostIsDirectory(dir)) return HostError(HostErrorKind::kPathNotFound);
  return HostMayWrite(dir);
}

int RefuseWriteProtected(const std::string& path) {
  int err = HostMayWrite(path);
  // A missing file has nothing to protect, so it passes; unlike WriteCheck, the directory is not
  // examined.
  return HostErrorIsNotFound(err) ? 0 : err;
}

std::string ReplaceTempFor(const std::string& path) {
  // Splits only at the host's own separators: on POSIX a backslash belongs to the name.
  // "data/A.DAT" gives "data/.A.DAT.tmp", in the same directory, so the later rename stays on one
  // file system.
  size_t slash = path.find_last_of(HostSeparators());
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return dir + "." + base + ".tmp";
}

int OpenForWriting(const DosName& r, unsigned flags, bool& made,
                   HostHandle& handle) {
  made = false;
  if (r.missing_by_listing) {
    int err = Open(r.path, flags | kHostExclusive, handle);
    if (err == 0) {
      made = true;
      NoteOwnChange(r.path, &r.dir_entry, true);
      return 0;
    }
    // Only "exists" falls through to the plain open; any other error is final.
    if (err != HostError(HostErrorKind::kExists)) return err;
  }
  // made stays false here, even if kHostCreate in flags creates the file.
  return Open(r.path, flags, handle);
}

}  // namespace fileio
