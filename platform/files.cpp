// DOS-style files on a POSIX file system: names found whatever their case,
// DOS text files, files of fixed-size records, and whole-file operations.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/errors.h"

namespace {

constexpr mode_t kNewFileMode = 0666;  // the umask decides the rest
constexpr size_t kMaxLine = 255;
constexpr size_t kTextFlushAt = 64 * 1024;
constexpr char kCtrlZ = 26;

bool SameIgnoringCase(const std::string& a, const char* b) {
  size_t n = a.size();
  if (std::strlen(b) != n) return false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// The entry of dir whose name equals name but for case, or "" when none.
// Of several, the first in byte order, so the choice never depends on the
// order the directory happens to list them in.
std::string FindIgnoringCase(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return "";
  std::vector<std::string> found;
  while (struct dirent* e = readdir(d)) {
    if (SameIgnoringCase(name, e->d_name)) found.push_back(e->d_name);
  }
  closedir(d);
  if (found.empty()) return "";
  return *std::min_element(found.begin(), found.end());
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Records err for LastHostErrorText and gives the DOS number for a failed
// open of path. ENOENT is "path not found" when a directory on the way is
// missing.
int OpenFailure(int err, const std::string& path) {
  SetLastHostError(err);
  if (err == ENOENT) {
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
      struct stat st;
      std::string dir = path.substr(0, slash);
      if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return kDosPathNotFound;
      }
    }
  }
  return DosErrorFromErrno(err, HostOp::kOpen);
}

int Failure(int err, HostOp op) {
  SetLastHostError(err);
  return DosErrorFromErrno(err, op);
}

int OpenRetrying(const std::string& path, int flags) {
  int fd;
  do {
    fd = open(path.c_str(), flags | O_CLOEXEC, kNewFileMode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Writes all of data at the file's position; 0 or the DOS error.
int WriteAllTo(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failure(errno, HostOp::kWrite);
    }
    if (n == 0) return Failure(ENOSPC, HostOp::kWrite);
    data += n;
    size -= static_cast<size_t>(n);
  }
  return kDosOk;
}

// Reads the rest of fd into out; 0 or the DOS error.
int ReadRest(int fd, std::string& out) {
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failure(errno, HostOp::kRead);
    }
    if (n == 0) return kDosOk;
    out.append(buf, static_cast<size_t>(n));
  }
}

// A file that is open but is a directory cannot be read as a file.
bool IsDirectory(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

// fsync, retried when a signal interrupts it; errno tells why it failed.
int SyncRetrying(int fd) {
  int r;
  do {
    r = fsync(fd);
  } while (r != 0 && errno == EINTR);
  return r;
}

// Makes a rename in the directory of path reach the disk.
void SyncDirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string dir =
      slash == std::string::npos ? "." : path.substr(0, slash + 1);
  int dfd = OpenRetrying(dir, O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
}

int FlushText(TextFile& file) {
  if (file.buffer.empty()) return kDosOk;
  int rc = WriteAllTo(file.fd, file.buffer.data(), file.buffer.size());
  file.buffer.clear();
  return rc;
}

}  // namespace

std::string ResolvePath(std::string_view dos_name) {
  std::string name(dos_name);
  std::replace(name.begin(), name.end(), '\\', '/');
  std::string result;
  size_t start = 0;
  if (!name.empty() && name[0] == '/') {
    result = "/";
    start = 1;
  }
  bool looking = true;  // false once a part is missing: the rest as spelled
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    std::string dir = result;
    std::string candidate = result + part;
    if (looking && !part.empty() && part != "." && part != ".." &&
        !Exists(candidate)) {
      std::string real = FindIgnoringCase(dir, part);
      if (real.empty()) {
        looking = false;
      } else {
        part = real;
      }
    }
    result += part;
    if (end < name.size()) result += '/';
    start = end + 1;
  }
  return result;
}

bool HostFileReadable(std::string_view dos_name) {
  int fd = OpenRetrying(ResolvePath(dos_name), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  bool readable = !IsDirectory(fd);
  close(fd);
  return readable;
}

// ---- Text files.

// Readies a file just opened (write-only) for appending. A DOS text file may
// end in Ctrl-Z, and text appended behind it would be invisible to every
// reader, so new text goes where the Ctrl-Z was, as DOS's Append did when the
// last 128 bytes held one. And appended lines must not be glued onto a last
// line that has no line end (a setting, a sysop's command, a line of news).
static int PrepareAppend(TextFile& file, int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_size == 0) return kDosOk;
  // The last 128 bytes and the one before them.
  char tail[129];
  off_t from = st.st_size > 129 ? st.st_size - 129 : 0;
  ssize_t n = -1;
  int rfd = OpenRetrying(file.path, O_RDONLY);
  if (rfd >= 0) {
    do {
      n = pread(rfd, tail, sizeof tail, from);
    } while (n < 0 && errno == EINTR);
    close(rfd);
  }
  if (n <= 0) return kDosOk;  // an end that cannot be read is left as it is
  size_t size = static_cast<size_t>(n);
  size_t search_from = size > 128 ? size - 128 : 0;
  const char* z = static_cast<const char*>(
      std::memchr(tail + search_from, kCtrlZ, size - search_from));
  size_t end = z != nullptr ? static_cast<size_t>(z - tail) : size;
  if (z != nullptr && ftruncate(fd, from + static_cast<off_t>(end)) != 0) {
    return Failure(errno, HostOp::kWrite);
  }
  // A last line that ends in a CR alone (its LF lost) reads as if the CR
  // were its end; it gets the LF, so the CR does not join the line.
  if (end > 0 && tail[end - 1] != '\n') {
    file.buffer = tail[end - 1] == '\r' ? "\n" : "\r\n";
  }
  return kDosOk;
}

int TextOpen(TextFile& file, std::string_view dos_name, TextMode mode) {
  file = TextFile{};
  file.path = ResolvePath(dos_name);
  file.mode = mode;
  int flags = mode == TextMode::kRead     ? O_RDONLY
              : mode == TextMode::kCreate ? O_WRONLY | O_CREAT | O_TRUNC
                                          : O_WRONLY | O_CREAT | O_APPEND;
  int fd = OpenRetrying(file.path, flags);
  if (fd < 0) return OpenFailure(errno, file.path);
  if (IsDirectory(fd)) {
    close(fd);
    return Failure(EISDIR, HostOp::kOpen);
  }
  if (mode == TextMode::kRead) {
    // Text files here are small: read the whole file now.
    int rc = ReadRest(fd, file.buffer);
    if (rc != kDosOk) {
      close(fd);
      file.buffer.clear();
      return rc;
    }
    size_t z = file.buffer.find(kCtrlZ);
    if (z != std::string::npos) file.buffer.resize(z);
    file.at_eof = file.buffer.empty();
  } else if (mode == TextMode::kAppend) {
    int rc = PrepareAppend(file, fd);
    if (rc != kDosOk) {
      close(fd);
      return rc;
    }
  }
  file.fd = fd;
  return kDosOk;
}

int TextReadLine(TextFile& file, std::string& line) {
  line.clear();
  if (file.fd < 0) return kDosFileNotOpen;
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
  if (file.fd < 0 || file.mode != TextMode::kRead) return true;
  return file.at_eof || file.pos >= file.buffer.size();
}

int TextWrite(TextFile& file, std::string_view text) {
  if (file.fd < 0) return kDosFileNotOpen;
  if (file.mode == TextMode::kRead) return kDosNotOpenForOutput;
  // The lines reach the disk later; make sure now that they can, once for
  // each batch of buffered output.
  if (file.buffer.empty() && fcntl(file.fd, F_GETFL) < 0) {
    return Failure(errno, HostOp::kWrite);
  }
  file.buffer.append(text);
  if (file.buffer.size() >= kTextFlushAt) return FlushText(file);
  return kDosOk;
}

int TextWriteLine(TextFile& file, std::string_view text) {
  int rc = TextWrite(file, text);
  if (rc != kDosOk) return rc;
  return TextWrite(file, "\r\n");
}

int TextFlush(TextFile& file) {
  if (file.fd < 0) return kDosFileNotOpen;
  if (file.mode == TextMode::kRead) return kDosNotOpenForOutput;
  return FlushText(file);
}

int TextClose(TextFile& file) {
  if (file.fd < 0) return kDosOk;
  int rc = kDosOk;
  if (file.mode != TextMode::kRead) rc = FlushText(file);
  if (close(file.fd) != 0 && rc == kDosOk && file.mode != TextMode::kRead &&
      errno != EINTR) {
    rc = Failure(errno, HostOp::kWrite);
  }
  file.fd = -1;
  file.buffer.clear();
  file.pos = 0;
  file.at_eof = true;
  return rc;
}

// ---- Files of fixed-size records.

int RecOpen(RecordFile& file, std::string_view dos_name, int record_size,
            RecordMode mode) {
  file = RecordFile{};
  file.path = ResolvePath(dos_name);
  file.record_size = record_size;
  int flags = mode == RecordMode::kReadWrite ? O_RDWR
              : mode == RecordMode::kCreate  ? O_RDWR | O_CREAT | O_TRUNC
                                             : O_RDONLY;
  int fd = OpenRetrying(file.path, flags);
  if (fd < 0) return OpenFailure(errno, file.path);
  if (IsDirectory(fd)) {
    close(fd);
    return Failure(EISDIR, HostOp::kOpen);
  }
  file.fd = fd;
  return kDosOk;
}

int RecSeek(RecordFile& file, long index) {
  if (file.fd < 0) return kDosFileNotOpen;
  if (index < 0) return Failure(EINVAL, HostOp::kRead);
  file.position = index * file.record_size;
  return kDosOk;
}

int RecRead(RecordFile& file, uint8_t* record) {
  if (file.fd < 0) return kDosFileNotOpen;
  size_t want = static_cast<size_t>(file.record_size);
  size_t got = 0;
  while (got < want) {
    ssize_t n = pread(file.fd, record + got, want - got,
                      static_cast<off_t>(file.position + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failure(errno, HostOp::kRead);
    }
    if (n == 0) {
      // The file ends inside the record (or before it).
      SetLastHostError(0);
      return kDosDiskRead;
    }
    got += static_cast<size_t>(n);
  }
  file.position += file.record_size;
  return kDosOk;
}

int RecWrite(RecordFile& file, const uint8_t* record) {
  if (file.fd < 0) return kDosFileNotOpen;
  size_t want = static_cast<size_t>(file.record_size);
  size_t done = 0;
  while (done < want) {
    ssize_t n = pwrite(file.fd, record + done, want - done,
                       static_cast<off_t>(file.position + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failure(errno, HostOp::kWrite);
    }
    if (n == 0) return Failure(ENOSPC, HostOp::kWrite);
    done += static_cast<size_t>(n);
  }
  file.position += file.record_size;
  return kDosOk;
}

int RecCount(RecordFile& file, long& records, long* fragment_bytes) {
  records = 0;
  if (fragment_bytes != nullptr) *fragment_bytes = 0;
  if (file.fd < 0) return kDosFileNotOpen;
  struct stat st;
  if (fstat(file.fd, &st) != 0) return Failure(errno, HostOp::kRead);
  long size = static_cast<long>(st.st_size);
  if (file.record_size <= 0) return kDosOk;
  records = size / file.record_size;
  if (fragment_bytes != nullptr) *fragment_bytes = size % file.record_size;
  return kDosOk;
}

int RecReadAll(RecordFile& file, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (file.fd < 0) return kDosFileNotOpen;
  std::string all;
  char buf[65536];
  off_t at = 0;
  for (;;) {
    ssize_t n = pread(file.fd, buf, sizeof buf, at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failure(errno, HostOp::kRead);
    }
    if (n == 0) break;
    all.append(buf, static_cast<size_t>(n));
    at += n;
  }
  bytes.assign(all.begin(), all.end());
  return kDosOk;
}

int RecTruncate(RecordFile& file) {
  if (file.fd < 0) return kDosFileNotOpen;
  int r;
  do {
    r = ftruncate(file.fd, static_cast<off_t>(file.position));
  } while (r != 0 && errno == EINTR);
  if (r != 0) return Failure(errno, HostOp::kWrite);
  return kDosOk;
}

int RecClose(RecordFile& file) {
  if (file.fd < 0) return kDosOk;
  int rc = kDosOk;
  if (close(file.fd) != 0 && errno != EINTR)
    rc = Failure(errno, HostOp::kWrite);
  file.fd = -1;
  return rc;
}

// ---- Whole files.

int FileDelete(std::string_view dos_name) {
  std::string path = ResolvePath(dos_name);
  if (unlink(path.c_str()) != 0) return OpenFailure(errno, path);
  return kDosOk;
}

int FileRename(std::string_view from_dos_name, std::string_view to_dos_name) {
  std::string from = ResolvePath(from_dos_name);
  std::string to = ResolvePath(to_dos_name);
  // DOS refuses to rename onto an existing file.
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                RENAME_NOREPLACE) == 0) {
    return kDosOk;
  }
  if (errno != EINVAL && errno != ENOSYS) return OpenFailure(errno, from);
#endif
  if (Exists(to)) return Failure(EEXIST, HostOp::kOpen);
  if (rename(from.c_str(), to.c_str()) != 0) return OpenFailure(errno, from);
  return kDosOk;
}

int FileReplace(std::string_view dos_name, std::string_view contents) {
  std::string path = ResolvePath(dos_name);
  size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // A unique name beside the file, so the rename stays on one file system.
  static unsigned counter = 0;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = dir + "." + base + "." + std::to_string(getpid()) + "." +
           std::to_string(counter++) + ".tmp";
    fd = OpenRetrying(temp, O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return OpenFailure(errno, temp);
  struct stat old;
  if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    // The replacement keeps the old file's permissions.
    fchmod(fd, old.st_mode & 07777);
  }
  int rc = WriteAllTo(fd, contents.data(), contents.size());
  if (rc == kDosOk && SyncRetrying(fd) != 0) {
    rc = Failure(errno, HostOp::kWrite);
  }
  if (close(fd) != 0 && rc == kDosOk && errno != EINTR) {
    rc = Failure(errno, HostOp::kWrite);
  }
  if (rc == kDosOk && rename(temp.c_str(), path.c_str()) != 0) {
    rc = OpenFailure(errno, path);
  }
  if (rc != kDosOk) {
    int saved = errno;
    unlink(temp.c_str());
    errno = saved;
    return rc;
  }
  SyncDirectoryOf(path);
  return kDosOk;
}

int FileRenameOver(std::string_view from_dos_name,
                   std::string_view to_dos_name) {
  std::string from = ResolvePath(from_dos_name);
  std::string to = ResolvePath(to_dos_name);
  // The new content is on the disk before it takes the old file's place,
  // and it keeps that file's permissions.
  int fd = OpenRetrying(from, O_RDONLY);
  if (fd < 0) return OpenFailure(errno, from);
  struct stat old;
  if (stat(to.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    fchmod(fd, old.st_mode & 07777);
  }
  int r = SyncRetrying(fd);
  int err = errno;
  close(fd);
  if (r != 0) return Failure(err, HostOp::kWrite);
  if (rename(from.c_str(), to.c_str()) != 0) return OpenFailure(errno, from);
  SyncDirectoryOf(to);
  return kDosOk;
}

int FileReadAll(std::string_view dos_name, std::string& contents) {
  contents.clear();
  std::string path = ResolvePath(dos_name);
  int fd = OpenRetrying(path, O_RDONLY);
  if (fd < 0) return OpenFailure(errno, path);
  if (IsDirectory(fd)) {
    close(fd);
    return Failure(EISDIR, HostOp::kOpen);
  }
  int rc = ReadRest(fd, contents);
  close(fd);
  if (rc != kDosOk) contents.clear();
  return rc;
}
