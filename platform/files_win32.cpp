// DOS-style files on Windows, the host's part of files.h. Names pass to the
// system as they are, drive letters and backslashes included: Windows finds
// a file whatever the case of its name. Every file is opened sharing reads,
// writes and deletes, so LORD is never locked out of its files while a
// program runs; reads and writes are positioned; FlushFileBuffers syncs,
// MoveFileExW with write-through replaces.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/files_host.h"
#include "platform/test_hooks.h"
#include "platform/win32_text.h"

namespace {

constexpr DWORD kShareAll =
    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::wstring Wide(const std::string& text) { return WideFrom(text, CP_OEMCP); }

std::string Narrow(const std::wstring& wide) {
  return NarrowFrom(wide, CP_OEMCP);
}

HANDLE AsHandle(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}
std::intptr_t AsOpaque(HANDLE handle) {
  return reinterpret_cast<std::intptr_t>(handle);
}

int Failure(DWORD err, HostOp op) {
  SetLastHostError(static_cast<int>(err));
  return DosErrorFromWin32(err, op);
}

// The Win32 error a test's fault point stands for.
DWORD FaultError(int fault) {
  return fault == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT;
}

HANDLE Open(const std::string& path, DWORD access, DWORD disposition) {
  return CreateFileW(Wide(path).c_str(), access, kShareAll, nullptr,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

DWORD Attributes(const std::string& path) {
  return GetFileAttributesW(Wide(path).c_str());
}

// Writes all of data at offset; 0 or the Win32 error.
DWORD WriteAt(HANDLE h, const char* data, size_t size, long long offset) {
  while (size > 0) {
    size_t chunk = std::min<size_t>(size, 1 << 30);
    int fault = FaultPoint(FaultOp::kWrite, &chunk);
    if (fault != 0 && chunk == size) return FaultError(fault);
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD done = 0;
    if (!WriteFile(h, data, static_cast<DWORD>(chunk), &done, &at)) {
      return GetLastError();
    }
    if (done == 0) return ERROR_DISK_FULL;
    if (fault != 0) return FaultError(fault);  // the short write of a test
    data += done;
    size -= done;
    offset += done;
  }
  return 0;
}

// Reads up to size bytes at offset; got is how many there were.
DWORD ReadAt(HANDLE h, uint8_t* data, size_t size, long long offset,
             size_t& got) {
  got = 0;
  while (got < size) {
    OVERLAPPED at = {};
    long long where = offset + static_cast<long long>(got);
    at.Offset = static_cast<DWORD>(where & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>(where >> 32);
    DWORD done = 0;
    DWORD want = static_cast<DWORD>(std::min<size_t>(size - got, 1 << 30));
    if (!ReadFile(h, data + got, want, &done, &at)) {
      DWORD err = GetLastError();
      if (err == ERROR_HANDLE_EOF) break;
      return err;
    }
    if (done == 0) break;
    got += done;
  }
  return 0;
}

DWORD SyncHandle(HANDLE h) {
  int fault = FaultPoint(FaultOp::kSync, nullptr);
  if (fault != 0) return FaultError(fault);
  return FlushFileBuffers(h) ? 0 : GetLastError();
}

DWORD TruncateHandle(HANDLE h, long long length) {
  int fault = FaultPoint(FaultOp::kTruncate, nullptr);
  if (fault != 0) return FaultError(fault);
  LARGE_INTEGER at;
  at.QuadPart = length;
  if (!SetFilePointerEx(h, at, nullptr, FILE_BEGIN) || !SetEndOfFile(h)) {
    return GetLastError();
  }
  return 0;
}

DWORD MoveOver(const std::string& from, const std::string& to, bool replace) {
  int fault = FaultPoint(FaultOp::kRename, nullptr);
  if (fault != 0) return FaultError(fault);
  DWORD flags =
      MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), flags)
             ? 0
             : GetLastError();
}

DWORD Remove(const std::string& path) {
  int fault = FaultPoint(FaultOp::kRemove, nullptr);
  if (fault != 0) return FaultError(fault);
  return DeleteFileW(Wide(path).c_str()) ? 0 : GetLastError();
}

long long SizeOf(HANDLE h) {
  LARGE_INTEGER size;
  return GetFileSizeEx(h, &size) ? size.QuadPart : -1;
}

DWORD ReadRest(HANDLE h, std::string& out) {
  char buf[65536];
  for (;;) {
    DWORD done = 0;
    if (!ReadFile(h, buf, sizeof buf, &done, nullptr)) {
      DWORD err = GetLastError();
      return err == ERROR_HANDLE_EOF || err == ERROR_BROKEN_PIPE ? 0 : err;
    }
    if (done == 0) return 0;
    out.append(buf, done);
  }
}

std::string ParentOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return ".";
  if (slash == 2 && path[1] == ':') return path.substr(0, 3);
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

// A file the user may not write (read-only) is not replaced behind his
// back, though the directory would let a rename put a new one in its place.
DWORD RefuseWriteProtected(const std::string& path) {
  DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) {
    return ERROR_ACCESS_DENIED;
  }
  return 0;
}

// In a dry run: 0 when path could be written (or made), else the Win32
// error a real open for writing would give.
DWORD DryWriteCheck(const std::string& path) {
  DWORD attributes = Attributes(path);
  if (attributes != INVALID_FILE_ATTRIBUTES) return RefuseWriteProtected(path);
  DWORD err = GetLastError();
  if (err != ERROR_FILE_NOT_FOUND) return err;
  DWORD parent = Attributes(ParentOf(path));
  return parent != INVALID_FILE_ATTRIBUTES &&
                 (parent & FILE_ATTRIBUTE_DIRECTORY)
             ? 0
             : ERROR_PATH_NOT_FOUND;
}

HANDLE NullHandle() {
  return CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                     OPEN_EXISTING, 0, nullptr);
}

std::string ReplaceTempFor(const std::string& path) {
  return ReplaceTempBeside(path, "\\/:");
}

int DryChange(const std::string& path) {
  DWORD err = DryWriteCheck(path);
  return err == 0 ? kDosOk : Failure(err, HostOp::kOpen);
}

// A record write that fails is undone: the bytes that were there go back,
// and a file the write lengthened is cut back, so a failure never leaves
// half a record.
int WriteRecordOver(RecordFile& file, const uint8_t* record, const uint8_t* old,
                    size_t had, bool known) {
  size_t want = static_cast<size_t>(file.record_size);
  HANDLE h = AsHandle(file.handle);
  long long at = file.position;
  DWORD err = WriteAt(h, reinterpret_cast<const char*>(record), want, at);
  if (err != 0) {
    if (known) {
      WriteAt(h, reinterpret_cast<const char*>(old), had, at);
      if (had < want) TruncateHandle(h, at + static_cast<long long>(had));
    }
    return Failure(err, HostOp::kWrite);
  }
  file.position += file.record_size;
  return kDosOk;
}

}  // namespace

std::string ResolvePath(std::string_view dos_name) {
  return std::string(dos_name);
}

long DirectoryScans() { return 0; }

std::string AbsoluteHostPath(std::string_view dos_name) {
  std::wstring name = Wide(std::string(dos_name.empty() ? "." : dos_name));
  DWORD n = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (n == 0) return std::string(dos_name);
  std::wstring full(n, L'\0');
  n = GetFullPathNameW(name.c_str(), n, full.data(), nullptr);
  full.resize(n);
  return Narrow(full);
}

bool DriveLetterMeansNothing(std::string_view) { return false; }

int FileProbe(std::string_view dos_name) {
  std::string path(dos_name);
  DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return Failure(GetLastError(), HostOp::kOpen);
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    return Failure(ERROR_ACCESS_DENIED, HostOp::kOpen);
  }
  HANDLE h = Open(path, GENERIC_READ, OPEN_EXISTING);
  if (h == INVALID_HANDLE_VALUE) return Failure(GetLastError(), HostOp::kOpen);
  CloseHandle(h);
  return kDosOk;
}

// ---- Text files.

int FlushText(TextFile& file) {
  if (file.buffer.empty()) return kDosOk;
  if (file.completion == file.buffer.size()) {
    file.buffer.clear();  // no text came: the file stays as it was
    return kDosOk;
  }
  HANDLE h = AsHandle(file.handle);
  long long before = file.length;
  DWORD err = 0;
  if (file.cut_at >= 0 && !file.dry) {
    err = TruncateHandle(h, file.cut_at);
    if (err == 0) file.length = file.cut_at;
  }
  if (err == 0) {
    err = WriteAt(h, file.buffer.data(), file.buffer.size(), file.length);
  }
  if (err == 0) {
    file.length += static_cast<long long>(file.buffer.size());
    file.cut_at = -1;
    file.cut_tail.clear();
  } else if (file.mode == TextMode::kAppend) {
    long long back = file.cut_at >= 0 ? file.cut_at : before;
    if (TruncateHandle(h, back) == 0 && file.cut_at >= 0) {
      WriteAt(h, file.cut_tail.data(), file.cut_tail.size(), back);
    }
    file.length = before;
  }
  file.buffer.clear();
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

int CheckTextHandle(TextFile& file) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(AsHandle(file.handle), &info) &&
      GetLastError() == ERROR_INVALID_HANDLE) {
    return Failure(ERROR_INVALID_HANDLE, HostOp::kWrite);
  }
  return kDosOk;
}

int TextOpen(TextFile& file, std::string_view dos_name, TextMode mode) {
  file = TextFile{};
  file.path = std::string(dos_name);
  file.mode = mode;
  HANDLE h;
  bool readable = mode != TextMode::kCreate;
  if (FilesDryRun() && mode != TextMode::kRead) {
    if (DWORD err = DryWriteCheck(file.path)) {
      return Failure(err, HostOp::kOpen);
    }
    file.dry = true;
    h = NullHandle();
    readable = false;
  } else if (mode == TextMode::kRead) {
    DWORD attributes = Attributes(file.path);
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      return Failure(ERROR_ACCESS_DENIED, HostOp::kOpen);
    }
    h = Open(file.path, GENERIC_READ, OPEN_EXISTING);
  } else if (mode == TextMode::kCreate) {
    h = Open(file.path, GENERIC_WRITE, CREATE_ALWAYS);
  } else {
    h = Open(file.path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
      readable = false;
      h = Open(file.path, GENERIC_WRITE, OPEN_ALWAYS);
    }
  }
  if (h == INVALID_HANDLE_VALUE) return Failure(GetLastError(), HostOp::kOpen);
  if (mode == TextMode::kRead) {
    DWORD err = ReadRest(h, file.buffer);
    if (err != 0) {
      CloseHandle(h);
      file.buffer.clear();
      return Failure(err, HostOp::kRead);
    }
    size_t z = file.buffer.find(kCtrlZ);
    if (z != std::string::npos) file.buffer.resize(z);
    file.at_eof = file.buffer.empty();
  } else if (mode == TextMode::kAppend) {
    long long size = 0;
    if (file.dry) {
      HANDLE real = Open(file.path, GENERIC_READ, OPEN_EXISTING);
      if (real != INVALID_HANDLE_VALUE) {
        size = SizeOf(real);
        CloseHandle(real);
      }
    } else {
      size = SizeOf(h);
    }
    file.length = size < 0 ? 0 : size;
    if (file.length > 0) {
      // The last 128 bytes and the one before them.
      uint8_t tail[129];
      long long from = file.length > 129 ? file.length - 129 : 0;
      size_t got = 0;
      HANDLE reader =
          readable ? h : Open(file.path, GENERIC_READ, OPEN_EXISTING);
      if (reader == INVALID_HANDLE_VALUE ||
          ReadAt(reader, tail, sizeof tail, from, got) != 0) {
        got = 0;
      }
      if (reader != INVALID_HANDLE_VALUE && reader != h) CloseHandle(reader);
      PlanAppend(file, tail, got, from);
    }
  }
  file.handle = AsOpaque(h);
  return kDosOk;
}

int TextClose(TextFile& file) {
  if (file.handle == -1) return kDosOk;
  int rc = kDosOk;
  if (file.mode != TextMode::kRead) rc = FlushText(file);
  if (!CloseHandle(AsHandle(file.handle)) && rc == kDosOk &&
      file.mode != TextMode::kRead) {
    rc = Failure(GetLastError(), HostOp::kWrite);
  }
  ForgetTextFile(file);
  return rc;
}

// ---- Files of fixed-size records.

int RecOpen(RecordFile& file, std::string_view dos_name, int record_size,
            RecordMode mode) {
  file = RecordFile{};
  file.path = std::string(dos_name);
  file.record_size = record_size;
  HANDLE h;
  if (FilesDryRun() && mode != RecordMode::kReadOnly) {
    if (DWORD err = DryWriteCheck(file.path)) {
      return Failure(err, HostOp::kOpen);
    }
    file.dry = true;
    h = mode == RecordMode::kCreate
            ? NullHandle()
            : Open(file.path, GENERIC_READ, OPEN_EXISTING);
  } else {
    DWORD attributes = Attributes(file.path);
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      return Failure(ERROR_ACCESS_DENIED, HostOp::kOpen);
    }
    DWORD access = mode == RecordMode::kReadOnly ? GENERIC_READ
                                                 : GENERIC_READ | GENERIC_WRITE;
    DWORD disposition =
        mode == RecordMode::kCreate ? CREATE_ALWAYS : OPEN_EXISTING;
    h = Open(file.path, access, disposition);
  }
  if (h == INVALID_HANDLE_VALUE) return Failure(GetLastError(), HostOp::kOpen);
  file.handle = AsOpaque(h);
  file.created = mode == RecordMode::kCreate;
  return kDosOk;
}

int RecSeek(RecordFile& file, int64_t index) {
  if (file.handle == -1) return kDosFileNotOpen;
  if (index < 0 || !RecordIndexFits(file, index)) {
    return Failure(ERROR_NEGATIVE_SEEK, HostOp::kRead);
  }
  file.position = index * file.record_size;
  return kDosOk;
}

int RecRead(RecordFile& file, uint8_t* record) {
  if (file.handle == -1) return kDosFileNotOpen;
  size_t want = static_cast<size_t>(file.record_size);
  size_t got = 0;
  DWORD err = ReadAt(AsHandle(file.handle), record, want, file.position, got);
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
  if (file.handle == -1) return kDosFileNotOpen;
  if (file.dry) {
    file.position += file.record_size;
    return kDosOk;
  }
  size_t want = static_cast<size_t>(file.record_size);
  std::vector<uint8_t> old(want);
  size_t had = 0;
  bool known =
      ReadAt(AsHandle(file.handle), old.data(), want, file.position, had) == 0;
  return WriteRecordOver(file, record, old.data(), had, known);
}

int RecWriteOver(RecordFile& file, const uint8_t* record, const uint8_t* old,
                 size_t old_size) {
  if (file.handle == -1) return kDosFileNotOpen;
  if (file.dry) {
    file.position += file.record_size;
    return kDosOk;
  }
  return WriteRecordOver(file, record, old, old_size, true);
}

int RecWriteBytes(RecordFile& file, const uint8_t* bytes, size_t size) {
  if (file.handle == -1) return kDosFileNotOpen;
  if (file.dry) {
    file.position += static_cast<int64_t>(size);
    return kDosOk;
  }
  DWORD err =
      WriteAt(AsHandle(file.handle), reinterpret_cast<const char*>(bytes), size,
              file.position);
  if (err != 0) return Failure(err, HostOp::kWrite);
  file.position += static_cast<int64_t>(size);
  return kDosOk;
}

int RecSync(RecordFile& file) {
  if (file.handle == -1) return kDosFileNotOpen;
  if (file.dry) return kDosOk;
  DWORD err = SyncHandle(AsHandle(file.handle));
  if (err == 0) file.created = false;
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

int RecCount(RecordFile& file, int64_t& records, int64_t* fragment_bytes) {
  records = 0;
  if (fragment_bytes != nullptr) *fragment_bytes = 0;
  if (file.handle == -1) return kDosFileNotOpen;
  long long size = SizeOf(AsHandle(file.handle));
  if (size < 0) return Failure(GetLastError(), HostOp::kRead);
  if (file.record_size <= 0) return kDosOk;
  records = size / file.record_size;
  if (fragment_bytes != nullptr) {
    *fragment_bytes = size % file.record_size;
  }
  return kDosOk;
}

int RecReadBlock(RecordFile& file, int64_t index, int64_t count,
                 uint8_t* records, int64_t& got) {
  got = 0;
  if (file.handle == -1) return kDosFileNotOpen;
  if (index < 0 || count < 0 || !RecordIndexFits(file, index) ||
      !RecordBlockFits(file, count)) {
    return Failure(ERROR_NEGATIVE_SEEK, HostOp::kRead);
  }
  size_t size = static_cast<size_t>(count) * file.record_size;
  size_t read = 0;
  DWORD err = ReadAt(AsHandle(file.handle), records, size,
                     index * file.record_size, read);
  if (err != 0) return Failure(err, HostOp::kRead);
  got = static_cast<int64_t>(read / static_cast<size_t>(file.record_size));
  return kDosOk;
}

int RecReadAll(RecordFile& file, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (file.handle == -1) return kDosFileNotOpen;
  long long size = SizeOf(AsHandle(file.handle));
  if (size < 0) return Failure(GetLastError(), HostOp::kRead);
  bytes.resize(static_cast<size_t>(size));
  size_t got = 0;
  DWORD err = ReadAt(AsHandle(file.handle), bytes.data(), bytes.size(), 0, got);
  bytes.resize(got);
  return err == 0 ? kDosOk : Failure(err, HostOp::kRead);
}

int RecTruncate(RecordFile& file) {
  if (file.handle == -1) return kDosFileNotOpen;
  if (file.dry) return kDosOk;
  DWORD err = TruncateHandle(AsHandle(file.handle), file.position);
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

int RecClose(RecordFile& file) {
  if (file.handle == -1) return kDosOk;
  int rc = kDosOk;
  if (!CloseHandle(AsHandle(file.handle))) {
    rc = Failure(GetLastError(), HostOp::kWrite);
  }
  file.handle = -1;
  return rc;
}

// ---- Whole files.

int FileCheckWritable(std::string_view dos_name) {
  return DryChange(std::string(dos_name));
}

int FileDelete(std::string_view dos_name) {
  std::string path(dos_name);
  if (FilesDryRun()) return DryChange(path);
  DWORD err = Remove(path);
  return err == 0 ? kDosOk : Failure(err, HostOp::kOpen);
}

int FileRename(std::string_view from_dos_name, std::string_view to_dos_name) {
  std::string from(from_dos_name);
  std::string to(to_dos_name);
  if (FilesDryRun()) return DryChange(to);
  // DOS refuses to rename onto an existing file; so does MoveFileExW
  // without its replace flag.
  DWORD err = MoveOver(from, to, false);
  return err == 0 ? kDosOk : Failure(err, HostOp::kOpen);
}

int FileReplace(std::string_view dos_name, std::string_view contents) {
  std::string path(dos_name);
  if (FilesDryRun()) return DryChange(path);
  if (DWORD denied = RefuseWriteProtected(path)) {
    return Failure(denied, HostOp::kOpen);
  }
  std::string temp = ReplaceTempFor(path);
  HANDLE h = Open(temp, GENERIC_WRITE, CREATE_ALWAYS);
  if (h == INVALID_HANDLE_VALUE) return Failure(GetLastError(), HostOp::kOpen);
  DWORD err = WriteAt(h, contents.data(), contents.size(), 0);
  if (err == 0) err = SyncHandle(h);
  if (!CloseHandle(h) && err == 0) err = GetLastError();
  if (err == 0) err = MoveOver(temp, path, true);
  if (err != 0) {
    DeleteFileW(Wide(temp).c_str());
    return Failure(err, HostOp::kWrite);
  }
  return kDosOk;
}

int FileClearReplaceTemp(std::string_view dos_name) {
  std::string temp = ReplaceTempFor(std::string(dos_name));
  if (Attributes(temp) == INVALID_FILE_ATTRIBUTES) return kDosOk;
  if (FilesDryRun()) return DryChange(temp);
  DWORD err = Remove(temp);
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

int FileRenameOver(std::string_view from_dos_name,
                   std::string_view to_dos_name) {
  std::string from(from_dos_name);
  std::string to(to_dos_name);
  if (FilesDryRun()) return DryChange(to);
  if (DWORD denied = RefuseWriteProtected(to)) {
    return Failure(denied, HostOp::kOpen);
  }
  // The new content is on the disk before it takes the old file's place.
  HANDLE h = Open(from, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  if (h == INVALID_HANDLE_VALUE) return Failure(GetLastError(), HostOp::kOpen);
  DWORD err = SyncHandle(h);
  CloseHandle(h);
  if (err != 0) return Failure(err, HostOp::kWrite);
  err = MoveOver(from, to, true);
  return err == 0 ? kDosOk : Failure(err, HostOp::kOpen);
}

int SyncFilesWritten(const std::vector<std::string>& dos_names) {
  if (FilesDryRun()) return kDosOk;
  // Windows has no sync of a whole volume for a program without rights
  // over it: each file is flushed.
  for (const std::string& name : dos_names) {
    RecordFile file;
    int rc = RecOpen(file, name, 1, RecordMode::kReadWrite);
    if (rc == kDosOk) rc = RecSync(file);
    RecClose(file);
    if (rc != kDosOk) return rc;
  }
  return kDosOk;
}

std::string HostBootId() {
  if (const char* test = TestBootId()) return test;
  // The moment of the boot, to the minute: the time now less the time
  // since the boot.
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER t;
  t.LowPart = now.dwLowDateTime;
  t.HighPart = now.dwHighDateTime;
  unsigned long long boot_ms = t.QuadPart / 10000 - GetTickCount64();
  return "boot-" + std::to_string(boot_ms / 60000);
}

int FileReadAll(std::string_view dos_name, std::string& contents) {
  contents.clear();
  std::string path(dos_name);
  DWORD attributes = Attributes(path);
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return Failure(ERROR_ACCESS_DENIED, HostOp::kOpen);
  }
  HANDLE h = Open(path, GENERIC_READ, OPEN_EXISTING);
  if (h == INVALID_HANDLE_VALUE) return Failure(GetLastError(), HostOp::kOpen);
  DWORD err = ReadRest(h, contents);
  CloseHandle(h);
  if (err != 0) {
    contents.clear();
    return Failure(err, HostOp::kRead);
  }
  return kDosOk;
}

bool HostPathsHaveCase() { return false; }

DirectoryIs WhereDirectoryIs(std::string_view dos_name) {
  const std::string path(dos_name);
  const DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return DirectoryIs::kMissing;
  }
  // Windows names have no case: the two full paths are compared without it.
  auto key = [](std::string full) {
    while (full.size() > 3 && (full.back() == '\\' || full.back() == '/')) {
      full.pop_back();
    }
    for (char& c : full) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return full;
  };
  return key(AbsoluteHostPath(path)) == key(AbsoluteHostPath("."))
             ? DirectoryIs::kCurrent
             : DirectoryIs::kOther;
}
