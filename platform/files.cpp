// DOS-style files, written once for every host on the primitives of
// files_host.h: text files (lines read from memory, output buffered, an
// append that fails taken back), files of records (a record write that
// fails undone), whole files replaced through a temporary, the rights of a
// directory's owner, the dry run's checks, and the fault points of test
// builds, which sit here at each primitive, knowing the file and the
// offset. DOS names are resolved by dos_names.cpp.
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos_names.h"
#include "platform/errors.h"
#include "platform/files_host.h"
#include "platform/test_hooks.h"

constexpr size_t kMaxLine = 255;            // a line read is cut here
constexpr size_t kTextFlushAt = 64 * 1024;  // pending output sent at once
constexpr char kCtrlZ = 26;                 // a DOS text file's end

// An append to a file that ends in the size bytes of tail (the file's last
// 129 bytes or fewer, from offset from on): where its output goes (over a
// Ctrl-Z in the last 128 bytes, as DOS's Append did: file.cut_at and
// file.cut_tail) and what goes before it (a line end for an unended last
// line: file.buffer).
static void PlanAppend(TextFile& file, const uint8_t* tail, size_t size,
                       long long from);

namespace {

bool dry_run = false;

// The handle of a file opened in a dry run with no file behind it (one it
// would have made): reads find it empty, writes never reach it.
constexpr HostHandle kDryHandle = -2;

int Failure(int err, HostOp op) {
  SetLastHostError(err);
  return HostDosError(err, op);
}

// A path's directory, as a host call names it.
std::string ParentDirectory(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  if (slash == 0) return path.substr(0, 1);
  if (slash == 2 && path[1] == ':') return path.substr(0, 3);
  return path.substr(0, slash);
}

// Records err for LastHostErrorText and gives the DOS number for a failed
// open of path: a missing name is "path not found" (3) when a directory on
// the way is missing.
int OpenFailure(int err, const std::string& path) {
  err = ErrorOfUnreadDirectory(path, err);
  SetLastHostError(err);
  if (HostErrorIsNotFound(err)) {
    size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos && slash > 0 &&
        !HostIsDirectory(path.substr(0, slash))) {
      return kDosPathNotFound;
    }
  }
  return HostDosError(err, HostOp::kOpen);
}

// ---- Root in another user's directory: while a value lives, the file
// system sees the owner of the directory of path (see files_posix.cpp).
class OwnerRights {
 public:
  explicit OwnerRights(const std::string& path) { HostEnterOwnerRights(path); }
  ~OwnerRights() { HostLeaveOwnerRights(); }
  OwnerRights(const OwnerRights&) = delete;
  OwnerRights& operator=(const OwnerRights&) = delete;
};

// ---- The primitives as the rest of this file calls them: each passes its
// fault point first and tells the power cut of test builds what it changes.
// They return 0 or the host's error.

// The host's error for a test's fault (an errno).
int FaultError(int fault, FaultOp op) {
  if (fault == ENOSPC) return HostError(HostErrorKind::kNoSpace);
  return op == FaultOp::kRead || op == FaultOp::kOpen
             ? HostError(HostErrorKind::kReadFault)
             : HostError(HostErrorKind::kIo);
}

int Open(const std::string& path, unsigned flags, HostHandle& handle) {
  handle = kNoHandle;
  if (int fault = FaultPoint(FaultOp::kOpen, nullptr)) {
    return FaultError(fault, FaultOp::kOpen);
  }
  return HostOpen(path, flags, handle);
}

// Reads up to size bytes at offset; got is how many there were.
int ReadAt(HostHandle handle, void* data, size_t size, int64_t offset,
           size_t& got) {
  got = 0;
  if (handle == kDryHandle || size == 0) return 0;
  if (int fault = FaultPoint(FaultOp::kRead, nullptr)) {
    return FaultError(fault, FaultOp::kRead);
  }
  return HostReadAt(handle, data, size, offset, got);
}

// Writes all of data at offset (-1: at the file's end) to the file at path.
// A test's short write writes half, then fails.
int WriteAt(HostHandle handle, const std::string& path, const void* data,
            size_t size, int64_t offset) {
  if (size == 0) return 0;
  size_t chunk = size;
  int fault = FaultPoint(FaultOp::kWrite, &chunk);
  NoteFileChange(path);
  if (fault != 0 && chunk == size) return FaultError(fault, FaultOp::kWrite);
  int err = HostWriteAt(handle, data, chunk, offset);
  if (err != 0) return err;
  return fault != 0 ? FaultError(fault, FaultOp::kWrite) : 0;
}

int Truncate(HostHandle handle, const std::string& path, int64_t length) {
  if (int fault = FaultPoint(FaultOp::kTruncate, nullptr)) {
    return FaultError(fault, FaultOp::kTruncate);
  }
  NoteFileChange(path);
  return HostTruncate(handle, length);
}

int Sync(HostHandle handle, const std::string& path) {
  if (int fault = FaultPoint(FaultOp::kSync, nullptr)) {
    return FaultError(fault, FaultOp::kSync);
  }
  int err = HostSync(handle);
  if (err == 0) NoteFileSynced(path);
  return err;
}

// Makes a rename or removal in the directory of path reach the disk.
int SyncDirectoryOf(const std::string& path) {
  if (int fault = FaultPoint(FaultOp::kSync, nullptr)) {
    return FaultError(fault, FaultOp::kSync);
  }
  return HostSyncDirectory(ParentDirectory(path));
}

int Rename(const std::string& from, const std::string& to, bool replace) {
  if (int fault = FaultPoint(FaultOp::kRename, nullptr)) {
    return FaultError(fault, FaultOp::kRename);
  }
  return HostRename(from, to, replace);
}

int Remove(const std::string& path) {
  if (int fault = FaultPoint(FaultOp::kRemove, nullptr)) {
    return FaultError(fault, FaultOp::kRemove);
  }
  return HostRemove(path);
}

int Size(HostHandle handle, int64_t& size) {
  size = 0;
  return handle == kDryHandle ? 0 : HostSize(handle, size);
}

int Close(HostHandle handle) {
  return handle == kDryHandle ? 0 : HostClose(handle);
}

// Reads the whole file, from its start, into out; 0 or the DOS error.
template <typename Bytes>
int ReadWhole(HostHandle handle, Bytes& out) {
  constexpr size_t kBlock = 65536;
  for (;;) {
    size_t had = out.size();
    // More than memory can hold (a 32-bit host's, for a file over 4 GiB).
    if (had > out.max_size() - kBlock) {
      return Failure(HostError(HostErrorKind::kTooBig), HostOp::kRead);
    }
    out.resize(had + kBlock);
    size_t got = 0;
    int err = ReadAt(handle, reinterpret_cast<uint8_t*>(out.data()) + had,
                     kBlock, static_cast<int64_t>(had), got);
    out.resize(had + got);
    if (err != 0) return Failure(err, HostOp::kRead);
    if (got < kBlock) return kDosOk;
  }
}

// A file opened for reading that is a directory cannot be read as a file.
int RefuseDirectory(HostHandle handle) {
  if (handle == kDryHandle || !HostIsDirectoryHandle(handle)) return kDosOk;
  HostClose(handle);
  return Failure(HostError(HostErrorKind::kIsDirectory), HostOp::kOpen);
}

// 0 when path could be opened for writing, or made, else the host's error
// an open for writing would meet: a directory, a file or directory the
// user may not write, a missing directory.
int WriteCheck(const std::string& path) {
  int err = HostMayWrite(path);
  if (!HostErrorIsNotFound(err)) {
    if (HostIsDirectory(path)) return HostError(HostErrorKind::kIsDirectory);
    return err;
  }
  std::string dir = ParentDirectory(path);
  if (!HostIsDirectory(dir)) return HostError(HostErrorKind::kPathNotFound);
  return HostMayWrite(dir);
}

// A dry run's stand-in for a change to path: the same refusal, no change.
int DryChange(const std::string& path) {
  int err = WriteCheck(path);
  return err == 0 ? kDosOk : OpenFailure(err, path);
}

// A file the user may not write is not replaced behind his back, though the
// directory would let a rename put a new one in its place.
int RefuseWriteProtected(const std::string& path) {
  int err = HostMayWrite(path);
  return HostErrorIsNotFound(err) ? 0 : err;
}

std::string ReplaceTempFor(const std::string& path) {
  size_t slash = path.find_last_of(HostSeparators());
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return dir + "." + base + ".tmp";
}

// Opens r.path for writing with flags, kHostCreate among them. A name that
// a current listing of its directory says is missing is made exclusively,
// so that the program knows it made the file and the listing takes it in
// without reading the directory again; made tells. Should another program
// have made it meanwhile, it is opened as it is.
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
    if (err != HostError(HostErrorKind::kExists)) return err;
  }
  return Open(r.path, flags, handle);
}

void ForgetTextFile(TextFile& file) {
  file.handle = kNoHandle;
  file.buffer.clear();
  file.pos = 0;
  file.at_eof = true;
}

// Readies a file just opened for appending. A DOS text file may end in
// Ctrl-Z, and text appended behind it would be invisible to every reader,
// so new text goes where the Ctrl-Z was, as DOS's Append did when the last
// 128 bytes held one; the cut waits for the first output, so a file that
// gets none stays as it was. And appended lines must not be glued onto a
// last line that has no line end (a setting, a sysop's command, a line of
// news).
int PrepareAppend(TextFile& file, HostHandle handle, bool readable, bool made) {
  if (made) return kDosOk;  // new and empty
  int64_t size = 0;
  HostHandle reader = readable ? handle : kNoHandle;
  if (file.dry || !readable) {
    if (Open(file.path, kHostRead, reader) != 0) reader = kNoHandle;
  }
  int err = file.dry ? (reader == kNoHandle ? 0 : HostSize(reader, size))
                     : HostSize(handle, size);
  if (err != 0 && !file.dry) {
    if (reader != kNoHandle && reader != handle) HostClose(reader);
    return Failure(err, HostOp::kOpen);
  }
  file.length = static_cast<long long>(size);
  // The last 128 bytes and the one before them.
  uint8_t tail[kTextTailBytes];
  int64_t from = size > 129 ? size - 129 : 0;
  size_t got = 0;
  if (size > 0 && (reader == kNoHandle ||
                   ReadAt(reader, tail, sizeof tail, from, got) != 0)) {
    got = 0;
  }
  if (reader != kNoHandle && reader != handle) HostClose(reader);
  PlanAppend(file, tail, got, from);
  return kDosOk;
}

// Sends a text file's pending output. An append that fails is taken back:
// the file is cut to its length before it (and a Ctrl-Z cut for it put
// back), so no half line stays in a file that LORD or the sysop reads.
int FlushText(TextFile& file) {
  if (file.buffer.empty()) return kDosOk;
  if (file.completion == file.buffer.size() || file.dry) {
    // No text came, or a dry run: the file stays as it was.
    if (file.dry) file.length += static_cast<long long>(file.buffer.size());
    file.buffer.clear();
    return kDosOk;
  }
  HostHandle h = file.handle;
  long long before = file.length;
  int err = 0;
  if (file.cut_at >= 0) {
    err = Truncate(h, file.path, file.cut_at);
    if (err == 0) file.length = file.cut_at;
  }
  if (err == 0) {
    err = WriteAt(h, file.path, file.buffer.data(), file.buffer.size(), -1);
  }
  if (err == 0) {
    file.length += static_cast<long long>(file.buffer.size());
    file.cut_at = -1;
    file.cut_tail.clear();
  } else if (file.mode == TextMode::kAppend) {
    long long back = file.cut_at >= 0 ? file.cut_at : before;
    if (Truncate(h, file.path, back) == 0 && file.cut_at >= 0) {
      WriteAt(h, file.path, file.cut_tail.data(), file.cut_tail.size(), -1);
    }
    file.length = before;
  }
  file.buffer.clear();
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

// 0 when the handle of a file open for writing can take output, checked
// once, at its first output.
int CheckTextHandle(TextFile& file) {
  if (file.dry) return kDosOk;
  int err = HostCheckHandle(file.handle);
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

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

void SetFilesDryRun(bool on) { dry_run = on; }
bool FilesDryRun() { return dry_run; }

int FileCheckWritable(std::string_view dos_name) {
  std::string path = ResolvePath(dos_name);
  OwnerRights as_owner(path);
  return DryChange(path);
}

static void PlanAppend(TextFile& file, const uint8_t* tail, size_t size,
                       long long from) {
  if (size == 0) return;  // an end that cannot be read is left as it is
  file.tail.assign(reinterpret_cast<const char*>(tail), size);
  size_t search_from = size > 128 ? size - 128 : 0;
  const void* z = std::memchr(tail + search_from, kCtrlZ, size - search_from);
  size_t end = z != nullptr
                   ? static_cast<size_t>(static_cast<const uint8_t*>(z) - tail)
                   : size;
  if (z != nullptr) {
    file.cut_at = from + static_cast<long long>(end);
    file.cut_tail.assign(reinterpret_cast<const char*>(tail) + end, size - end);
  }
  // A last line that ends in a CR alone (its LF lost) reads as if the CR
  // were its end; it gets the LF, so the CR does not join the line.
  if (end > 0 && tail[end - 1] != '\n') {
    file.buffer = tail[end - 1] == '\r' ? "\n" : "\r\n";
    file.completion = file.buffer.size();
  }
}

int TextReadLine(TextFile& file, std::string& line) {
  line.clear();
  if (file.handle == kNoHandle) return kDosFileNotOpen;
  if (file.mode != TextMode::kRead) return kDosNotOpenForInput;
  const std::string& b = file.buffer;
  if (file.pos >= b.size()) {
    file.at_eof = true;
    return kDosOk;
  }
  size_t nl = b.find('\n', file.pos);
  size_t end = nl == std::string::npos ? b.size() : nl;
  size_t next = nl == std::string::npos ? b.size() : nl + 1;
  if (end > file.pos && b[end - 1] == '\r') end--;
  line.assign(b, file.pos, std::min(end - file.pos, kMaxLine));
  file.pos = next;
  file.at_eof = file.pos >= b.size();
  return kDosOk;
}

bool TextEof(TextFile& file) {
  if (file.handle == kNoHandle || file.mode != TextMode::kRead) return true;
  return file.at_eof || file.pos >= file.buffer.size();
}

void TextOpenMemory(TextFile& file) {
  file = TextFile{};
  file.mode = TextMode::kCreate;
  file.memory = true;
}

int TextWrite(TextFile& file, std::string_view text) {
  if (file.memory) {
    file.buffer.append(text);
    return kDosOk;
  }
  if (file.handle == kNoHandle) return kDosFileNotOpen;
  if (file.mode == TextMode::kRead) return kDosNotOpenForOutput;
  // The lines reach the disk later; make sure at the first of them that
  // the handle can take them.
  if (!file.handle_checked) {
    if (int rc = CheckTextHandle(file)) return rc;
    file.handle_checked = true;
  }
  file.buffer.append(text);
  if (!text.empty()) file.completion = 0;
  if (file.buffer.size() >= kTextFlushAt) return FlushText(file);
  return kDosOk;
}

int TextWriteLine(TextFile& file, std::string_view text) {
  int rc = TextWrite(file, text);
  if (rc != kDosOk) return rc;
  return TextWrite(file, "\r\n");
}

int TextFlush(TextFile& file) {
  if (file.handle == kNoHandle) return kDosFileNotOpen;
  if (file.mode == TextMode::kRead) return kDosNotOpenForOutput;
  return FlushText(file);
}

// ---- Text files.

int TextOpen(TextFile& file, std::string_view dos_name, TextMode mode) {
  file = TextFile{};
  DosName r = ResolveDosName(dos_name);
  OwnerRights as_owner(r.path);
  file.path = r.path;
  file.mode = mode;
  HostHandle h = kNoHandle;
  int err = 0;
  bool made = false;
  // Appending opens for reading too where it may, so the end of the file
  // is read through the same handle.
  bool readable = mode != TextMode::kCreate;
  if (FilesDryRun() && mode != TextMode::kRead) {
    if (int denied = WriteCheck(file.path)) {
      return OpenFailure(denied, file.path);
    }
    file.dry = true;
    readable = false;
    h = kDryHandle;
  } else if (mode == TextMode::kRead) {
    err = Open(file.path, kHostRead, h);
  } else if (mode == TextMode::kCreate) {
    err = OpenForWriting(r, kHostWrite | kHostCreate | kHostTruncate, made, h);
  } else {
    unsigned append = kHostWrite | kHostCreate | kHostAppend;
    err = OpenForWriting(r, append | kHostRead, made, h);
    if (HostErrorIsAccess(err)) {
      readable = false;
      err = OpenForWriting(r, append, made, h);
    }
  }
  if (err != 0) return OpenFailure(err, file.path);
  if (mode == TextMode::kRead) {
    if (int rc = RefuseDirectory(h)) return rc;
    // Text files here are small: read the whole file now.
    int rc = ReadWhole(h, file.buffer);
    if (rc != kDosOk) {
      HostClose(h);
      file.buffer.clear();
      return rc;
    }
    size_t z = file.buffer.find(kCtrlZ);
    if (z != std::string::npos) file.buffer.resize(z);
    file.at_eof = file.buffer.empty();
  } else if (mode == TextMode::kAppend) {
    int rc = PrepareAppend(file, h, readable, made);
    if (rc != kDosOk) {
      Close(h);
      return rc;
    }
  }
  file.handle = h;
  return kDosOk;
}

int TextClose(TextFile& file) {
  if (file.handle == kNoHandle) return kDosOk;
  int rc = kDosOk;
  if (file.mode != TextMode::kRead) rc = FlushText(file);
  int err = Close(file.handle);
  if (err != 0 && rc == kDosOk && file.mode != TextMode::kRead) {
    rc = Failure(err, HostOp::kWrite);
  }
  ForgetTextFile(file);
  return rc;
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
  if (FilesDryRun() && !read_only) {
    if (int denied = WriteCheck(file.path)) {
      return OpenFailure(denied, file.path);
    }
    file.dry = true;
    if (mode == RecordMode::kCreate) {
      h = kDryHandle;
    } else {
      err = Open(file.path, kHostRead, h);
    }
    read_only = true;
  } else if (mode == RecordMode::kCreate) {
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
  if (file.dry) {
    file.position += file.record_size;
    return kDosOk;
  }
  size_t want = static_cast<size_t>(file.record_size);
  std::vector<uint8_t> old(want);
  size_t had = 0;
  bool known = ReadAt(file.handle, old.data(), want, file.position, had) == 0;
  return WriteRecordOver(file, record, old.data(), had, known);
}

int RecWriteOver(RecordFile& file, const uint8_t* record, const uint8_t* old,
                 size_t old_size) {
  if (file.handle == kNoHandle) return kDosFileNotOpen;
  if (file.dry) {
    file.position += file.record_size;
    return kDosOk;
  }
  return WriteRecordOver(file, record, old, old_size, true);
}

int RecWriteBytes(RecordFile& file, const uint8_t* bytes, size_t size) {
  if (file.handle == kNoHandle) return kDosFileNotOpen;
  if (file.dry) {
    file.position += static_cast<int64_t>(size);
    return kDosOk;
  }
  int err = WriteAt(file.handle, file.path, bytes, size, file.position);
  if (err != 0) return Failure(err, HostOp::kWrite);
  file.position += static_cast<int64_t>(size);
  return kDosOk;
}

int RecSync(RecordFile& file) {
  if (file.handle == kNoHandle) return kDosFileNotOpen;
  if (file.dry) return kDosOk;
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
  if (file.dry) return kDosOk;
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

int FileDelete(std::string_view dos_name) {
  std::string path = ResolvePath(dos_name);
  OwnerRights as_owner(path);
  if (FilesDryRun()) return DryChange(path);
  HostEntry before;
  bool listed = StateBeforeChange(path, before);
  int err = Remove(path);
  if (err != 0) return OpenFailure(err, path);
  if (listed) NoteOwnChange(path, &before, false);
  err = SyncDirectoryOf(path);
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

int FileRename(std::string_view from_dos_name, std::string_view to_dos_name) {
  std::string from = ResolvePath(from_dos_name);
  std::string to = ResolvePath(to_dos_name);
  OwnerRights as_owner(to);
  if (FilesDryRun()) return DryChange(to);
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
  if (FilesDryRun()) return DryChange(path);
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

int FileAppendReplacing(std::string_view dos_name, std::string_view text) {
  std::string contents;
  int rc = FileReadAll(dos_name, contents);
  if (rc == kDosFileNotFound) {
    contents.clear();
  } else if (rc != kDosOk) {
    return rc;
  }
  // Where a text append would write, and what it would put first.
  TextFile plan;
  size_t from =
      contents.size() > kTextTailBytes ? contents.size() - kTextTailBytes : 0;
  PlanAppend(plan, reinterpret_cast<const uint8_t*>(contents.data()) + from,
             contents.size() - from, static_cast<long long>(from));
  if (plan.cut_at >= 0) contents.resize(static_cast<size_t>(plan.cut_at));
  contents += plan.buffer;
  contents.append(text);
  return FileReplace(dos_name, contents);
}

int FileClearReplaceTemp(std::string_view dos_name) {
  std::string path = ResolvePath(dos_name);
  OwnerRights as_owner(path);
  std::string temp = ReplaceTempFor(HostLinkTarget(path));
  HostEntry there;
  if (!HostStat(temp, false, there)) return kDosOk;
  if (FilesDryRun()) return DryChange(temp);
  ForgetListingOf(temp);
  int err = Remove(temp);
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

int FileRenameOver(std::string_view from_dos_name,
                   std::string_view to_dos_name) {
  std::string from = ResolvePath(from_dos_name);
  std::string to = ResolvePath(to_dos_name);
  OwnerRights as_owner(to);
  if (FilesDryRun()) return DryChange(HostLinkTarget(to));
  if (std::string target = HostLinkTarget(to); target != to) {
    // A link keeps leading where it led: the file it names gets the new
    // content, replaced in its own directory, and the link stays.
    std::string contents;
    int rc = FileReadAll(from, contents);
    if (rc == kDosOk) rc = FileReplace(target, contents);
    if (rc != kDosOk) return rc;
    HostEntry before;
    bool listed = StateBeforeChange(from, before);
    int err = Remove(from);
    if (err != 0) return OpenFailure(err, from);
    if (listed) NoteOwnChange(from, &before, false);
    err = SyncDirectoryOf(from);
    return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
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
  if (FilesDryRun()) return kDosOk;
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
      if (int fault = FaultPoint(FaultOp::kSync, nullptr)) {
        err = FaultError(fault, FaultOp::kSync);
      }
      bool whole = false;
      if (err == 0) err = HostSyncFileSystem(h, whole);
      if (err == 0 && whole) {
        synced.push_back(fs);
        NoteAllSynced();
      } else if (err == 0) {
        NoteFileSynced(path);
      }
    }
    HostClose(h);
    if (err != 0) return Failure(err, HostOp::kWrite);
  }
  return kDosOk;
}

std::string HostBootId() {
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

bool HostPathsHaveCase() { return HostNamesHaveCase(); }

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

bool HostFileReadable(std::string_view dos_name) {
  return FileProbe(dos_name) == kDosOk;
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

int TextFileTail(std::string_view dos_name, long long& size,
                 std::string& tail) {
  size = 0;
  tail.clear();
  RecordFile file;
  int rc = RecOpen(file, dos_name, 1, RecordMode::kReadOnly);
  if (rc == kDosFileNotFound) return kDosOk;
  if (rc != kDosOk) return rc;
  int64_t records = 0;
  rc = RecCount(file, records, nullptr);
  if (rc == kDosOk) {
    size = records;
    int64_t from =
        std::max<int64_t>(0, records - static_cast<int64_t>(kTextTailBytes));
    tail.resize(static_cast<size_t>(records - from));
    int64_t got = 0;
    rc = RecReadBlock(file, from, records - from,
                      reinterpret_cast<uint8_t*>(tail.data()), got);
    if (rc == kDosOk && got != records - from) rc = kDosDiskRead;
  }
  RecClose(file);
  if (rc != kDosOk) {
    size = 0;
    tail.clear();
  }
  return rc;
}

void TextAppendPlan(long long size, const std::string& tail,
                    long long& write_at, std::string& prefix) {
  TextFile file;
  PlanAppend(file, reinterpret_cast<const uint8_t*>(tail.data()), tail.size(),
             size - static_cast<long long>(tail.size()));
  write_at = file.cut_at >= 0 ? file.cut_at : size;
  prefix = file.buffer;
}
