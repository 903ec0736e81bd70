// DOS-style files, written once for every host on the primitives of
// files_host.h (through files_io.h, where the fault points of test builds
// sit): files of records (a record write that fails undone), whole files
// replaced through a temporary, renames and removals that reach the disk,
// probes, and the check a dry run makes of a file it would write. Text files
// are text_files.cpp's, DOS names dos_names.cpp's.
#include "platform/files.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/files_io.h"
#include "platform/test_hooks.h"

using namespace fileio;

namespace {

// Writes record at the position over the had bytes old that are there, and
// undoes a write that fails with them: the old bytes go back and a file
// the write lengthened is cut back to its old end, so a failure never
// leaves half a record.
int WriteRecordOver(RecordFile& file, const uint8_t* record, const uint8_t* old,
                    size_t had, bool known) {
  size_t want = static_cast<size_t>(file.record_size);
  int64_t at = file.position;
  int err = WriteAt(file.handle, file.path, record, want, at);
  if (err != 0) {
    if (known) {
      WriteAt(file.handle, file.path, old, had, at);
      if (had < want) {
        Truncate(file.handle, file.path, at + static_cast<int64_t>(had));
      }
    }
    return Failure(err, HostOp::kWrite);
  }
  file.position += file.record_size;
  return kDosOk;
}

// Whether record index's byte offset fits a 64-bit offset, and count
// records fit one read into memory (a 32-bit size_t holds less than 4 GiB).
bool RecordIndexFits(const RecordFile& file, int64_t index) {
  return file.record_size <= 0 || index <= INT64_MAX / file.record_size;
}
bool RecordBlockFits(const RecordFile& file, int64_t count) {
  return file.record_size <= 0 ||
         static_cast<uint64_t>(count) <= SIZE_MAX / file.record_size;
}

}  // namespace

int FileCheckWritable(std::string_view dos_name) {
  std::string path = ResolvePath(dos_name);
  OwnerRights as_owner(path);
  int err = WriteCheck(path);
  return err == 0 ? kDosOk : OpenFailure(err, path);
}

int FileCheckReplaceable(std::string_view dos_name) {
  std::string path = ResolvePath(dos_name);
  OwnerRights as_owner(path);
  path = HostLinkTarget(path);
  int err = WriteCheck(path);
  if (err == 0) err = WriteCheck(ReplaceTempFor(path));
  return err == 0 ? kDosOk : OpenFailure(err, path);
}

// ---- Files of fixed-size records.

int RecOpen(RecordFile& file, std::string_view dos_name, int record_size,
            RecordMode mode) {
  file = RecordFile{};
  DosName r = ResolveDosName(dos_name);
  OwnerRights as_owner(r.path);
  file.path = r.path;
  file.record_size = record_size;
  HostHandle h = kNoHandle;
  int err = 0;
  bool read_only = mode == RecordMode::kReadOnly;
  bool made = false;
  if (mode == RecordMode::kCreate) {
    err = OpenForWriting(
        r, kHostRead | kHostWrite | kHostCreate | kHostTruncate, made, h);
  } else {
    err = Open(file.path, read_only ? kHostRead : kHostRead | kHostWrite, h);
  }
  if (err != 0) return OpenFailure(err, file.path);
  // Opened for writing, a directory is refused by the open itself.
  if (read_only) {
    if (int rc = RefuseDirectory(h)) return rc;
  }
  file.handle = h;
  file.created = mode == RecordMode::kCreate;
  return kDosOk;
}

int RecSeek(RecordFile& file, int64_t index) {
  if (file.handle == kNoHandle) return kDosFileNotOpen;
  if (index < 0 || !RecordIndexFits(file, index)) {
    return Failure(HostError(HostErrorKind::kInvalid), HostOp::kRead);
  }
  file.position = index * file.record_size;
  return kDosOk;
}

int RecRead(RecordFile& file, uint8_t* record) {
  if (file.handle == kNoHandle) return kDosFileNotOpen;
  size_t want = static_cast<size_t>(file.record_size);
  size_t got = 0;
  int err = ReadAt(file.handle, record, want, file.position, got);
  if (err != 0) return Failure(err, HostOp::kRead);
  if (got < want) {
    // The file ends inside the record (or before it).
    SetLastHostError(0);
    return kDosDiskRead;
  }
  file.position += file.record_size;
  return kDosOk;
}

int RecWrite(RecordFile& file, const uint8_t* record) {
  if (file.handle == kNoHandle) return kDosFileNotOpen;
  size_t want = static_cast<size_t>(file.record_size);
  std::vector<uint8_t> old(want);
  size_t had = 0;
  bool known = ReadAt(file.handle, old.data(), want, file.position, had) == 0;
  return WriteRecordOver(file, record, old.data(), had, known);
}

int RecWriteOver(RecordFile& file, const uint8_t* record, const uint8_t* old,
                 size_t old_size) {
  if (file.handle == kNoHandle) return kDosFileNotOpen;
  return WriteRecordOver(file, record, old, old_size, true);
}

int RecWriteField(RecordFile& file, int64_t index, int offset,
                  const uint8_t* bytes, const uint8_t* old, size_t size) {
  if (file.handle == kNoHandle) return kDosFileNotOpen;
  if (index < 0 || !RecordIndexFits(file, index)) {
    return Failure(HostError(HostErrorKind::kInvalid), HostOp::kWrite);
  }
  int64_t at = index * file.record_size + offset;
  int err = WriteAt(file.handle, file.path, bytes, size, at);
  if (err != 0) {
    WriteAt(file.handle, file.path, old, size, at);
    return Failure(err, HostOp::kWrite);
  }
  file.position = at + static_cast<int64_t>(size);
  return kDosOk;
}

int RecWriteBytes(RecordFile& file, const uint8_t* bytes, size_t size) {
  if (file.handle == kNoHandle) return kDosFileNotOpen;
  int err = WriteAt(file.handle, file.path, bytes, size, file.position);
  if (err != 0) return Failure(err, HostOp::kWrite);
  file.position += static_cast<int64_t>(size);
  return kDosOk;
}

int RecSync(RecordFile& file) {
  if (file.handle == kNoHandle) return kDosFileNotOpen;
  int err = Sync(file.handle, file.path);
  if (err == 0 && file.created) {
    err = SyncDirectoryOf(file.path);
    if (err == 0) file.created = false;
  }
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

int RecCount(RecordFile& file, int64_t& records, int64_t* fragment_bytes) {
  records = 0;
  if (fragment_bytes != nullptr) *fragment_bytes = 0;
  if (file.handle == kNoHandle) return kDosFileNotOpen;
  int64_t size = 0;
  if (int err = Size(file.handle, size)) return Failure(err, HostOp::kRead);
  if (file.record_size <= 0) return kDosOk;
  records = size / file.record_size;
  if (fragment_bytes != nullptr) *fragment_bytes = size % file.record_size;
  return kDosOk;
}

int RecReadBlock(RecordFile& file, int64_t index, int64_t count,
                 uint8_t* records, int64_t& got) {
  got = 0;
  if (file.handle == kNoHandle) return kDosFileNotOpen;
  if (index < 0 || count < 0 || !RecordIndexFits(file, index) ||
      !RecordBlockFits(file, count)) {
    return Failure(HostError(HostErrorKind::kInvalid), HostOp::kRead);
  }
  size_t size = static_cast<size_t>(count) * file.record_size;
  size_t read = 0;
  int err = ReadAt(file.handle, records, size, index * file.record_size, read);
  if (err != 0) return Failure(err, HostOp::kRead);
  got = static_cast<int64_t>(read / static_cast<size_t>(file.record_size));
  return kDosOk;
}

int RecReadAll(RecordFile& file, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (file.handle == kNoHandle) return kDosFileNotOpen;
  return ReadWhole(file.handle, bytes);
}

int RecTruncate(RecordFile& file) {
  if (file.handle == kNoHandle) return kDosFileNotOpen;
  int err = Truncate(file.handle, file.path, file.position);
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

int RecClose(RecordFile& file) {
  if (file.handle == kNoHandle) return kDosOk;
  int err = Close(file.handle);
  file.handle = kNoHandle;
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

// ---- Whole files.

namespace {

// Removes the file at host path and syncs its directory, the listing of
// DOS names kept up.
int RemoveAndSync(const std::string& path) {
  HostEntry before;
  bool listed = StateBeforeChange(path, before);
  int err = Remove(path);
  if (err != 0) return OpenFailure(err, path);
  if (listed) NoteOwnChange(path, &before, false);
  err = SyncDirectoryOf(path);
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

}  // namespace

int FileDelete(std::string_view dos_name) {
  std::string path = ResolvePath(dos_name);
  OwnerRights as_owner(path);
  return RemoveAndSync(path);
}

int FileRename(std::string_view from_dos_name, std::string_view to_dos_name) {
  std::string from = ResolvePath(from_dos_name);
  std::string to = ResolvePath(to_dos_name);
  OwnerRights as_owner(to);
  HostEntry from_dir, to_dir;
  bool from_listed = StateBeforeChange(from, from_dir);
  bool to_listed = StateBeforeChange(to, to_dir);
  // DOS refuses to rename onto an existing file.
  int err = Rename(from, to, false);
  if (err == HostError(HostErrorKind::kExists)) {
    return Failure(err, HostOp::kOpen);
  }
  if (err != 0) return OpenFailure(err, from);
  NoteOwnRename(from, from_listed ? &from_dir : nullptr, to,
                to_listed ? &to_dir : nullptr);
  err = SyncDirectoryOf(to);
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

int FileReplace(std::string_view dos_name, std::string_view contents) {
  std::string path = ResolvePath(dos_name);
  OwnerRights as_owner(path);
  // A link keeps leading where it led: the file it names is replaced.
  path = HostLinkTarget(path);
  if (int denied = RefuseWriteProtected(path)) {
    return Failure(denied, HostOp::kOpen);
  }
  // A fixed name beside the file, so the rename stays on one file system
  // and a temporary left by a killed program is found and cleared.
  std::string temp = ReplaceTempFor(path);
  ForgetListingOf(path);
  HostHandle h;
  int err =
      Open(temp, kHostWrite | kHostCreate | kHostTruncate | kHostNoFollow, h);
  if (err != 0) return OpenFailure(err, temp);
  HostTakeModeAndOwner(h, path);
  err = WriteAt(h, temp, contents.data(), contents.size(), 0);
  if (err == 0) err = Sync(h, temp);
  int closed = HostClose(h);
  if (err == 0) err = closed;
  if (err == 0) err = Rename(temp, path, true);
  if (err != 0) {
    HostRemove(temp);
    return Failure(err, HostOp::kWrite);
  }
  err = SyncDirectoryOf(path);
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

int FileClearReplaceTemp(std::string_view dos_name) {
  std::string path = ResolvePath(dos_name);
  OwnerRights as_owner(path);
  std::string temp = ReplaceTempFor(HostLinkTarget(path));
  HostEntry there;
  if (!HostStat(temp, false, there)) return kDosOk;
  ForgetListingOf(temp);
  int err = Remove(temp);
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

int FileRenameOver(std::string_view from_dos_name,
                   std::string_view to_dos_name) {
  std::string from = ResolvePath(from_dos_name);
  std::string to = ResolvePath(to_dos_name);
  OwnerRights as_owner(to);
  if (std::string target = HostLinkTarget(to); target != to) {
    // A link keeps leading where it led: the file it names gets the new
    // content, replaced in its own directory, and the link stays.
    std::string contents;
    int rc = FileReadAll(from, contents);
    if (rc == kDosOk) rc = FileReplace(target, contents);
    if (rc != kDosOk) return rc;
    return RemoveAndSync(from);
  }
  if (int denied = RefuseWriteProtected(to)) {
    return Failure(denied, HostOp::kOpen);
  }
  // The new content is on the disk before it takes the old file's place,
  // and it keeps that file's permissions and owner.
  HostHandle h;
  int err = Open(from, kHostRead | kHostToSync, h);
  if (err != 0) return OpenFailure(err, from);
  HostTakeModeAndOwner(h, to);
  err = Sync(h, from);
  HostClose(h);
  if (err != 0) return Failure(err, HostOp::kWrite);
  HostEntry from_dir, to_dir;
  bool from_listed = StateBeforeChange(from, from_dir);
  bool to_listed = StateBeforeChange(to, to_dir);
  err = Rename(from, to, true);
  if (err != 0) return OpenFailure(err, from);
  NoteOwnRename(from, from_listed ? &from_dir : nullptr, to,
                to_listed ? &to_dir : nullptr);
  err = SyncDirectoryOf(to);
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

int SyncFilesWritten(const std::vector<std::string>& dos_names) {
  std::vector<uint64_t> synced;  // file systems synced whole
  for (const std::string& name : dos_names) {
    std::string path = ResolvePath(name);
    HostHandle h;
    int err = Open(path, kHostRead | kHostToSync, h);
    if (err != 0) return OpenFailure(err, path);
    uint64_t fs = 0;
    err = HostFileSystemOf(h, fs);
    if (err == 0 &&
        std::find(synced.begin(), synced.end(), fs) == synced.end()) {
      bool whole = false;
      err = SyncFileSystem(h, path, whole);
      if (err == 0 && whole) synced.push_back(fs);
    }
    HostClose(h);
    if (err != 0) return Failure(err, HostOp::kWrite);
  }
  return kDosOk;
}

bool FileIsOnLocalDisk(std::string_view dos_name) {
  std::string path = AbsoluteHostPath(dos_name);
  if (const char* kind = TestFileSystemKind(path)) {
    return std::string(kind) != "network";
  }
  return HostPathIsLocal(path);
}

std::string CurrentBootId() {
  if (const char* test = TestBootId()) return test;
  return HostBootIdOfSystem();
}

int FileReadAll(std::string_view dos_name, std::string& contents) {
  contents.clear();
  std::string path = ResolvePath(dos_name);
  OwnerRights as_owner(path);
  HostHandle h;
  int err = Open(path, kHostRead, h);
  if (err != 0) return OpenFailure(err, path);
  if (int rc = RefuseDirectory(h)) return rc;
  int rc = ReadWhole(h, contents);
  HostClose(h);
  if (rc != kDosOk) contents.clear();
  return rc;
}

DirectoryIs WhereDirectoryIs(std::string_view dos_name) {
  std::string path = ResolvePath(dos_name);
  if (!HostIsDirectory(path)) return DirectoryIs::kMissing;
  return HostSameDirectory(path, ".") ? DirectoryIs::kCurrent
                                      : DirectoryIs::kOther;
}

std::string AbsoluteHostPath(std::string_view dos_name) {
  return HostAbsolutePath(ResolvePath(dos_name));
}

bool DriveLetterMeansNothing(std::string_view dos_name) {
  if (HostHasDrives()) return false;
  if (dos_name.size() < 2 || dos_name[1] != ':') return false;
  char drive = dos_name[0];
  if (!((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'))) {
    return false;
  }
  return !HostIsDirectory(ResolvePath(dos_name.substr(0, 2)));
}

int FileProbe(std::string_view dos_name) {
  std::string path = ResolvePath(dos_name);
  OwnerRights as_owner(path);
  HostHandle h;
  int err = Open(path, kHostRead | kHostNoWait, h);
  if (err != 0) return OpenFailure(err, path);
  if (int rc = RefuseDirectory(h)) return rc;
  HostClose(h);
  return kDosOk;
}

int FileReadAt(std::string_view dos_name, long long offset, size_t size,
               std::string& bytes) {
  bytes.clear();
  RecordFile file;
  int rc = RecOpen(file, dos_name, 1, RecordMode::kReadOnly);
  if (rc != kDosOk) return rc;
  bytes.resize(size);
  int64_t got = 0;
  rc = RecReadBlock(file, offset, static_cast<int64_t>(size),
                    reinterpret_cast<uint8_t*>(bytes.data()), got);
  RecClose(file);
  bytes.resize(rc == kDosOk ? static_cast<size_t>(got) : 0);
  return rc;
}
