// DOS-style files on a POSIX file system, the host's part of files.h: names
// found whatever their case (with a cache of directory listings), the opens,
// reads, writes, syncs and renames, and the dry run's stand-ins.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/fsuid.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/files_host.h"
#include "platform/test_hooks.h"

// Byte offsets and sizes are 64-bit on every host: a 32-bit one is built
// with large-file support (see CMakeLists.txt).
static_assert(sizeof(off_t) == 8, "off_t must be 64-bit: _FILE_OFFSET_BITS=64");

namespace {

constexpr mode_t kNewFileMode = 0666;  // the umask decides the rest

// ---- Root in another user's directory. Run as root (by hand, or by a unit
// without User=), the programs would leave files the BBS user cannot write
// (vgledit then fails with error 5) and follow a link the user made in his
// own directory to any file of the system. So while root works on a file
// whose directory belongs to another user, the file system sees that user:
// his user and the directory's group as the file-system ids (Linux's
// fsuid; elsewhere the effective ids), and no supplementary groups. A file
// made then is his, and a link leads only where he himself may write. In a
// directory of root's that others may write (no one user to act as), no
// link is followed at all.
class OwnerRights {
 public:
  // path: a host path; its directory decides.
  explicit OwnerRights(const std::string& path) {
    if (depth_++ > 0 || geteuid() != 0) return;
    size_t slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? "."
                      : slash == 0               ? "/"
                                                 : path.substr(0, slash);
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) return;
    if (st.st_uid == 0) {
      no_links_ = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
      return;
    }
    int n = getgroups(0, nullptr);
    if (n > 0) {
      groups_.resize(static_cast<size_t>(n));
      n = getgroups(n, groups_.data());
      groups_.resize(n > 0 ? static_cast<size_t>(n) : 0);
    }
    if (setgroups(0, nullptr) != 0) return;
    Become(st.st_uid, st.st_gid);
    active_ = true;
  }
  ~OwnerRights() {
    if (--depth_ == 0) no_links_ = false;
    if (!active_) return;
    Become(0, getegid());
    Restore();
  }
  OwnerRights(const OwnerRights&) = delete;
  OwnerRights& operator=(const OwnerRights&) = delete;

  // Whether links are not to be followed now.
  static bool NoLinks() { return no_links_; }

  // Root's own rights for one call (giving a replacement its old owner).
  template <typename Call>
  static int AsRoot(Call call) {
    if (current_uid_ == 0) return call();
    uid_t uid = current_uid_;
    gid_t gid = current_gid_;
    Become(0, 0);
    int err = call();
    Become(uid, gid);
    return err;
  }

 private:
  static void Become(uid_t uid, gid_t gid) {
    int saved = errno;
#ifdef __linux__
    // Each call gives the old id back; the new one holds, as root may set
    // any.
    if (uid == 0) {
      setfsuid(0);
      setfsgid(gid);
    } else {
      setfsgid(gid);
      setfsuid(uid);
    }
#else
    if (uid == 0) {
      seteuid(0);
      setegid(gid);
    } else {
      setegid(gid);
      seteuid(uid);
    }
#endif
    current_uid_ = uid;
    current_gid_ = gid;
    errno = saved;
  }
  void Restore() {
    int saved = errno;
    setgroups(groups_.size(), groups_.data());
    errno = saved;
  }

  static inline int depth_ = 0;
  static inline bool no_links_ = false;
  static inline uid_t current_uid_ = 0;
  static inline gid_t current_gid_ = 0;
  bool active_ = false;
  std::vector<gid_t> groups_;
};

// Where a link leads, so a change goes to the file it names (the sysop's
// MAINT.BAT linked from elsewhere stays a link); the path itself when it is
// no link or leads nowhere.
std::string LinkTarget(const std::string& path) {
  if (OwnerRights::NoLinks()) return path;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string target = real;
  free(real);
  return target;
}

// A replacement gets the old file's mode, owner and group, as sed -i gives
// it: the file stays the BBS user's, whoever ran the program.
void KeepModeAndOwner(int fd, const struct stat& old) {
  fchmod(fd, old.st_mode & 07777);
  struct stat now;
  if (fstat(fd, &now) != 0) return;
  if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return;
  // Only root may give a file away; anyone may try his own groups.
  int saved = errno;
  OwnerRights::AsRoot([&] {
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
      return fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    return 0;
  });
  fchmod(fd, old.st_mode & 07777);  // a chown may clear set-id bits
  errno = saved;
}

unsigned char UpperAscii(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

// Names compared and hashed as DOS compares them: ASCII letters without
// case, every other byte as it is.
struct CaselessHash {
  size_t operator()(const std::string& s) const {
    uint64_t h = 1469598103934665603ull;  // FNV-1a, 64-bit on every host
    for (char c : s) {
      h ^= UpperAscii(static_cast<unsigned char>(c));
      h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
  }
};
struct CaselessEqual {
  bool operator()(const std::string& a, const std::string& b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (UpperAscii(static_cast<unsigned char>(a[i])) !=
          UpperAscii(static_cast<unsigned char>(b[i]))) {
        return false;
      }
    }
    return true;
  }
};

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The names of one directory as the resolver last read them. A listing is
// trusted while the directory (the same one: device and inode) keeps the
// modification time that stat gave right before it was read; the program's
// own changes (a file it made, renamed or removed) are put into it, and the
// time they gave the directory is taken over. Another program's change
// moves the time, and the next lookup reads the directory again.
struct DirListing {
  dev_t dev = 0;
  ino_t ino = 0;
  struct timespec mtime = {0, 0};
  // Read in the same clock tick as the directory's last change: a further
  // change in that tick would not move the time, so a name missing from it
  // is not believed until a later reading.
  bool racy = false;
  std::unordered_multiset<std::string, CaselessHash, CaselessEqual> names;
};

// Directory (as the resolver spells it: "" for the current one, else ending
// in '/') -> its listing. Keyed by spelling, checked by device and inode, so
// a change of the current directory or a directory put in another's place
// is noticed.
std::unordered_map<std::string, DirListing> listings;
// A directory part as spelled (ending in '/') -> that directory as it
// really is, for names whose directory is not there as spelled.
std::unordered_map<std::string, std::string> resolved_dirs;
long directory_scans = 0;
// The last directory a search could not read, and the host's error: a name
// in it that then seems missing is told as the failed read it was.
struct ScanFailure {
  std::string dir;
  int err = 0;
} scan_failure;

const char* DirArg(const std::string& dir) {
  return dir.empty() ? "." : dir.c_str();
}

bool IsRacy(const struct timespec& mtime) {
  struct timespec now, res;
  if (clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0 ||
      clock_getres(CLOCK_REALTIME_COARSE, &res) != 0) {
    return true;
  }
  // Within two ticks of now (or ahead of the coarse clock, as fine-grained
  // times are).
  long long tick = res.tv_sec * 1000000000ll + res.tv_nsec;
  long long age = (now.tv_sec - mtime.tv_sec) * 1000000000ll +
                  (now.tv_nsec - mtime.tv_nsec);
  return age < 2 * tick;
}

// Reads dir into listing; st is the directory's stat taken just before.
bool ScanDirectory(const std::string& dir, const struct stat& st,
                   DirListing& listing) {
  listing = DirListing();
  DIR* d = opendir(DirArg(dir));
  if (d == nullptr) {
    scan_failure = {dir, errno};
    return false;
  }
  ++directory_scans;
  int err = 0;
  for (;;) {
    errno = 0;
    struct dirent* e = readdir(d);
    if (e == nullptr) {
      err = errno;  // 0 at the end of the directory
      break;
    }
    listing.names.insert(e->d_name);
  }
  closedir(d);
  if (err != 0) {
    scan_failure = {dir, err};
    return false;
  }
  if (scan_failure.err != 0 && scan_failure.dir == dir) scan_failure = {};
  listing.dev = st.st_dev;
  listing.ino = st.st_ino;
  listing.mtime = st.st_mtim;
  listing.racy = IsRacy(st.st_mtim);
  return true;
}

bool ListingCurrent(const DirListing& listing, const struct stat& st) {
  return listing.dev == st.st_dev && listing.ino == st.st_ino &&
         SameTime(listing.mtime, st.st_mtim);
}

// The spelling of name in the listing: name itself when it is there as
// spelled, else the first in byte order of the names equal to it but for
// case (so the choice never depends on the order the directory lists them
// in); "" when none.
std::string SpellingIn(const DirListing& listing, const std::string& name) {
  auto [from, to] = listing.names.equal_range(name);
  const std::string* best = nullptr;
  for (auto it = from; it != to; ++it) {
    if (*it == name) return name;
    if (best == nullptr || *it < *best) best = &*it;
  }
  return best == nullptr ? "" : *best;
}

// The entry of dir whose name equals name but for case, or "" when none.
// st is the directory's stat, taken now.
std::string FindIgnoringCase(const std::string& dir, const struct stat& st,
                             const std::string& name) {
  auto it = listings.find(dir);
  if (it != listings.end() && ListingCurrent(it->second, st)) {
    std::string real = SpellingIn(it->second, name);
    if (!real.empty() || !it->second.racy) return real;
  }
  DirListing& listing = listings[dir];
  if (!ScanDirectory(dir, st, listing)) {
    listings.erase(dir);
    return "";
  }
  return SpellingIn(listing, name);
}

// Splits a host path into its directory part (ending in '/', or "") and the
// last part.
void SplitLast(const std::string& path, std::string& dir, std::string& base) {
  size_t slash = path.find_last_of('/');
  dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  base = slash == std::string::npos ? path : path.substr(slash + 1);
}

bool PlainPart(const std::string& part) {
  return !part.empty() && part != "." && part != "..";
}

// What the resolver found out about a name: whether it names an existing
// entry, and for one that is missing, whether a current listing of its
// directory said so (the file can then be made without looking again).
struct Resolution {
  std::string path;
  bool exists = false;
  bool missing_by_listing = false;
  std::string dir;       // the directory part of path
  struct stat dir_stat;  // its stat at the lookup, when missing_by_listing
};

// A name that is not there as spelled: each part found whatever its case,
// from the last directory that is there as spelled on.
Resolution ResolveMissing(const std::string& name) {
  Resolution r;
  std::string dir, base;
  SplitLast(name, dir, base);
  struct stat st;
  if (!dir.empty() && dir != "/" && stat(dir.c_str(), &st) != 0) {
    std::string head = dir.substr(0, dir.size() - 1);
    Resolution up = ResolveMissing(head);
    if (!up.exists) {
      r.path = up.path + "/" + base;
      return r;
    }
    dir = up.path + "/";
    if (stat(dir.c_str(), &st) != 0) {
      r.path = dir + base;
      return r;
    }
  } else if (dir.empty() || dir == "/") {
    if (stat(DirArg(dir), &st) != 0) {
      r.path = name;
      return r;
    }
  }
  r.dir = dir;
  if (!PlainPart(base)) {
    r.path = dir + base;
    struct stat there;
    r.exists = lstat(r.path.c_str(), &there) == 0;
    return r;
  }
  std::string real = FindIgnoringCase(dir, st, base);
  r.exists = !real.empty();
  r.missing_by_listing = real.empty();
  r.dir_stat = st;
  r.path = dir + (real.empty() ? base : real);
  return r;
}

Resolution Resolve(std::string_view dos_name) {
  std::string name(dos_name);
  std::replace(name.begin(), name.end(), '\\', '/');
  std::string dir, base;
  SplitLast(name, dir, base);
  if (PlainPart(base)) {
    // A directory already listed: one stat of it tells whether the listing
    // still holds, and the listing then answers.
    auto known = resolved_dirs.find(dir);
    const std::string& real_dir =
        known == resolved_dirs.end() ? dir : known->second;
    auto it = listings.find(real_dir);
    struct stat st;
    if (it != listings.end() && stat(DirArg(real_dir), &st) == 0 &&
        S_ISDIR(st.st_mode)) {
      std::string real = FindIgnoringCase(real_dir, st, base);
      Resolution r;
      r.dir = real_dir;
      r.exists = !real.empty();
      r.missing_by_listing = real.empty();
      r.dir_stat = st;
      r.path = real_dir + (real.empty() ? base : real);
      return r;
    }
  }
  Resolution r;
  struct stat st;
  if (lstat(name.c_str(), &st) == 0) {
    r.path = name;
    r.exists = true;
    r.dir = dir;
    return r;
  }
  r = ResolveMissing(name);
  if (!r.dir.empty() && r.dir != dir && listings.count(r.dir) != 0) {
    resolved_dirs[dir] = r.dir;
  }
  return r;
}

// The program itself has just made (made true) or removed the entry path:
// the listing of its directory, when there is one, takes it in. before is
// the directory's stat from before the change; only a listing that was
// current then can take over the time the change gave the directory.
void NoteOwnChange(const std::string& path, const struct stat* before,
                   bool made) {
  std::string dir, base;
  SplitLast(path, dir, base);
  auto it = listings.find(dir);
  if (it == listings.end()) return;
  DirListing& listing = it->second;
  struct stat after;
  if (before == nullptr || !ListingCurrent(listing, *before) ||
      stat(DirArg(dir), &after) != 0 || after.st_dev != listing.dev ||
      after.st_ino != listing.ino) {
    listings.erase(it);
    return;
  }
  if (made) {
    if (SpellingIn(listing, base) != base) listing.names.insert(base);
  } else {
    auto [from, to] = listing.names.equal_range(base);
    for (auto i = from; i != to; ++i) {
      if (*i == base) {
        listing.names.erase(i);
        break;
      }
    }
  }
  listing.mtime = after.st_mtim;
}

// The directory's stat before a change of path, for NoteOwnChange; false
// when it has no listing (nothing to keep up).
bool StatBeforeChange(const std::string& path, struct stat& st) {
  std::string dir, base;
  SplitLast(path, dir, base);
  if (listings.count(dir) == 0) return false;
  return stat(DirArg(dir), &st) == 0;
}

// The program has renamed from to to; before_* are the stats of their
// directories from before (nullptr: no listing to keep up).
void NoteOwnRename(const std::string& from, const struct stat* before_from,
                   const std::string& to, const struct stat* before_to) {
  std::string from_dir, to_dir, base;
  SplitLast(from, from_dir, base);
  SplitLast(to, to_dir, base);
  if (from_dir != to_dir) {
    if (before_from != nullptr) NoteOwnChange(from, before_from, false);
    if (before_to != nullptr) NoteOwnChange(to, before_to, true);
    return;
  }
  if (before_from == nullptr) return;
  // One directory, two changes: the name goes, then the new one comes, and
  // only the first may check the listing against the time before.
  NoteOwnChange(from, before_from, false);
  auto it = listings.find(to_dir);
  if (it != listings.end() && SpellingIn(it->second, base) != base) {
    it->second.names.insert(base);
  }
}

// The listing of path's directory is dropped: the next lookup there reads
// the directory again. For changes that pass through a temporary.
void ForgetListingOf(const std::string& path) {
  std::string dir, base;
  SplitLast(path, dir, base);
  listings.erase(dir);
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Records err for LastHostErrorText and gives the DOS number for a failed
// open of path. ENOENT is "path not found" when a directory on the way is
// missing.
int OpenFailure(int err, const std::string& path) {
  // Not there, because its directory could not be read: that read's error.
  const std::string& unread = scan_failure.dir;
  if (err == ENOENT && scan_failure.err != 0 &&
      path.compare(0, unread.size(), unread) == 0 &&
      (!unread.empty() || path[0] != '/')) {
    err = scan_failure.err;
  }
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

// Calls call() again for as long as a signal interrupts it (-1, EINTR).
template <typename Call>
auto Retrying(Call call) {
  decltype(call()) r;
  do {
    r = call();
  } while (r == -1 && errno == EINTR);
  return r;
}

int OpenRetrying(const std::string& path, int flags) {
  if (OwnerRights::NoLinks() && (flags & O_DIRECTORY) == 0) flags |= O_NOFOLLOW;
  return Retrying(
      [&] { return open(path.c_str(), flags | O_CLOEXEC, kNewFileMode); });
}

// The host calls that change a file, each retried when a signal interrupts
// it and each passing its fault point first. They return 0 or the errno.

// Writes all of data, at offset or (offset < 0) at the file's position.
int WriteFully(int fd, const char* data, size_t size, off_t offset) {
  while (size > 0) {
    size_t chunk = size;
    int fault = FaultPoint(FaultOp::kWrite, &chunk);
    NoteFileChange(fd);
    if (fault != 0 && chunk == size) return fault;
    ssize_t n =
        offset < 0 ? write(fd, data, chunk) : pwrite(fd, data, chunk, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    if (fault != 0) return fault;  // the short write of a test
    data += n;
    size -= static_cast<size_t>(n);
    if (offset >= 0) offset += n;
  }
  return 0;
}

int SyncFd(int fd) {
  int fault = FaultPoint(FaultOp::kSync, nullptr);
  if (fault != 0) return fault;
  if (Retrying([&] { return fsync(fd); }) != 0) return errno;
  NoteFileSynced(fd);
  return 0;
}

int TruncateFd(int fd, off_t length) {
  int fault = FaultPoint(FaultOp::kTruncate, nullptr);
  if (fault != 0) return fault;
  NoteFileChange(fd);
  return Retrying([&] { return ftruncate(fd, length); }) == 0 ? 0 : errno;
}

int RenamePath(const std::string& from, const std::string& to) {
  int fault = FaultPoint(FaultOp::kRename, nullptr);
  if (fault != 0) return fault;
  return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int RemovePath(const std::string& path) {
  int fault = FaultPoint(FaultOp::kRemove, nullptr);
  if (fault != 0) return fault;
  return unlink(path.c_str()) == 0 ? 0 : errno;
}

// Reads up to size bytes at offset; got is how many there were.
int ReadAt(int fd, uint8_t* data, size_t size, off_t offset, size_t& got) {
  got = 0;
  while (got < size) {
    ssize_t n =
        pread(fd, data + got, size - got, offset + static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return 0;
}

// Reads the whole of fd, from its start, into out; 0 or the DOS error.
template <typename Bytes>
int ReadWhole(int fd, Bytes& out) {
  constexpr size_t kBlock = 65536;
  for (;;) {
    size_t had = out.size();
    // More than memory can hold (a 32-bit host's, for a file over 4 GiB).
    if (had > out.max_size() - kBlock) return Failure(EFBIG, HostOp::kRead);
    out.resize(had + kBlock);
    size_t got = 0;
    int err = ReadAt(fd, reinterpret_cast<uint8_t*>(out.data()) + had, kBlock,
                     static_cast<off_t>(had), got);
    out.resize(had + got);
    if (err != 0) return Failure(err, HostOp::kRead);
    if (got < kBlock) return kDosOk;
  }
}

int ReadRest(int fd, std::string& out) { return ReadWhole(fd, out); }

// A file that is open but is a directory cannot be read as a file.
bool IsDirectory(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

// In a dry run: 0 when path could be written (or made), else the errno a
// real open for writing would give.
int DryWriteCheck(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
  }
  if (errno != ENOENT) return errno;
  size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? std::string(".")
                    : slash == 0               ? std::string("/")
                                               : path.substr(0, slash);
  if (faccessat(AT_FDCWD, dir.c_str(), W_OK, AT_EACCESS) == 0) return 0;
  return errno == ENOTDIR ? ENOENT : errno;
}

// A handle that takes output and gives no input.
int NullHandle(int flags) { return OpenRetrying("/dev/null", flags); }

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// Makes a rename or removal in the directory of path reach the disk; 0 or
// the errno.
int SyncDirectoryOf(const std::string& path) {
  int dfd = OpenRetrying(DirectoryOf(path), O_RDONLY | O_DIRECTORY);
  if (dfd < 0) return errno;
  int err = SyncFd(dfd);
  close(dfd);
  return err;
}

std::string ReplaceTempFor(const std::string& path) {
  return ReplaceTempBeside(path, "/");
}

// A file the user may not write is not replaced behind his back, though the
// directory would let a rename put a new one in its place.
int RefuseWriteProtected(const std::string& path) {
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return 0;
  if (errno == ENOENT) return 0;
  return errno;
}

}  // namespace

// An append that fails is taken back: the file is cut to its length before
// it (and a Ctrl-Z cut for it put back), so no half line stays in a file
// that LORD or the sysop reads.
int FlushText(TextFile& file) {
  if (file.buffer.empty()) return kDosOk;
  if (file.completion == file.buffer.size()) {
    file.buffer.clear();  // no text came: the file stays as it was
    return kDosOk;
  }
  long long before = file.length;
  int err = 0;
  if (file.cut_at >= 0 && !file.dry) {
    err = TruncateFd(file.handle, static_cast<off_t>(file.cut_at));
    if (err == 0) file.length = file.cut_at;
  }
  if (err == 0) {
    err = WriteFully(file.handle, file.buffer.data(), file.buffer.size(), -1);
  }
  if (err == 0) {
    file.length += static_cast<long long>(file.buffer.size());
    file.cut_at = -1;
    file.cut_tail.clear();
  } else if (file.mode == TextMode::kAppend) {
    long long back = file.cut_at >= 0 ? file.cut_at : before;
    if (TruncateFd(file.handle, static_cast<off_t>(back)) == 0 &&
        file.cut_at >= 0) {
      WriteFully(file.handle, file.cut_tail.data(), file.cut_tail.size(), -1);
    }
    file.length = before;
  }
  file.buffer.clear();
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

int CheckTextHandle(TextFile& file) {
  if (fcntl(static_cast<int>(file.handle), F_GETFL) < 0) {
    return Failure(errno, HostOp::kWrite);
  }
  return kDosOk;
}

std::string ResolvePath(std::string_view dos_name) {
  return Resolve(dos_name).path;
}

long DirectoryScans() { return directory_scans; }

std::string AbsoluteHostPath(std::string_view dos_name) {
  std::string path = ResolvePath(dos_name);
  if (!path.empty() && path[0] == '/') return path;
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd) == nullptr) return path;
  std::string dir = cwd;
  if (path == "." || path.empty()) return dir;
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir + path;
}

bool DriveLetterMeansNothing(std::string_view dos_name) {
  if (dos_name.size() < 2 || dos_name[1] != ':') return false;
  char drive = dos_name[0];
  if (!((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'))) {
    return false;
  }
  struct stat st;
  std::string first = ResolvePath(dos_name.substr(0, 2));
  return stat(first.c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
}

int FileProbe(std::string_view dos_name) {
  std::string path = ResolvePath(dos_name);
  OwnerRights as_owner(path);
  int fd = OpenRetrying(path, O_RDONLY | O_NONBLOCK);
  if (fd < 0) return OpenFailure(errno, path);
  bool directory = IsDirectory(fd);
  close(fd);
  return directory ? Failure(EISDIR, HostOp::kOpen) : kDosOk;
}

// ---- Text files.

// Readies a file just opened (write-only) for appending. A DOS text file may
// end in Ctrl-Z, and text appended behind it would be invisible to every
// reader, so new text goes where the Ctrl-Z was, as DOS's Append did when the
// last 128 bytes held one; the cut waits for the first output, so a file
// that gets none stays as it was. And appended lines must not be glued onto
// a last line that has no line end (a setting, a sysop's command, a line of
// news).
static int PrepareAppend(TextFile& file, int fd, bool readable, bool made) {
  if (made) return kDosOk;  // new and empty
  struct stat st;
  if (file.dry) {
    if (stat(file.path.c_str(), &st) != 0) st.st_size = 0;
  } else if (fstat(fd, &st) != 0) {
    return Failure(errno, HostOp::kOpen);
  }
  file.length = static_cast<long long>(st.st_size);
  if (st.st_size == 0) return kDosOk;
  // The last 128 bytes and the one before them.
  uint8_t tail[129];
  off_t from = st.st_size > 129 ? st.st_size - 129 : 0;
  size_t size = 0;
  int rfd = readable ? fd : OpenRetrying(file.path, O_RDONLY);
  if (rfd < 0 || ReadAt(rfd, tail, sizeof tail, from, size) != 0) size = 0;
  if (rfd >= 0 && rfd != fd) close(rfd);
  if (size == 0) return kDosOk;  // an end that cannot be read is left as is
  PlanAppend(file, tail, size, from);
  return kDosOk;
}

// Opens r.path for writing with flags, O_CREAT among them. A name that a
// current listing of its directory says is missing is made with O_EXCL, so
// that the program knows it made the file and the listing takes it in
// without reading the directory again; made tells. Should another program
// have made it meanwhile, it is opened as it is.
static int OpenForWriting(const Resolution& r, int flags, bool& made) {
  made = false;
  if (r.missing_by_listing) {
    int fd = OpenRetrying(r.path, flags | O_EXCL);
    if (fd >= 0) {
      made = true;
      NoteOwnChange(r.path, &r.dir_stat, true);
      return fd;
    }
    if (errno != EEXIST) return fd;
  }
  return OpenRetrying(r.path, flags);
}

int TextOpen(TextFile& file, std::string_view dos_name, TextMode mode) {
  file = TextFile{};
  Resolution r = Resolve(dos_name);
  OwnerRights as_owner(r.path);
  file.path = r.path;
  file.mode = mode;
  int fd;
  bool made = false;
  // Appending opens for reading too where it may, so the end of the file
  // is read through the same handle.
  bool readable = mode != TextMode::kCreate;
  if (FilesDryRun() && mode != TextMode::kRead) {
    if (int err = DryWriteCheck(file.path)) return OpenFailure(err, file.path);
    file.dry = true;
    readable = false;
    fd = NullHandle(O_WRONLY);
  } else if (mode == TextMode::kRead) {
    fd = OpenRetrying(file.path, O_RDONLY);
  } else if (mode == TextMode::kCreate) {
    fd = OpenForWriting(r, O_WRONLY | O_CREAT | O_TRUNC, made);
  } else {
    fd = OpenForWriting(r, O_RDWR | O_CREAT | O_APPEND, made);
    if (fd < 0 && errno == EACCES) {
      readable = false;
      fd = OpenForWriting(r, O_WRONLY | O_CREAT | O_APPEND, made);
    }
  }
  if (fd < 0) return OpenFailure(errno, file.path);
  // Opened for writing, a directory is refused by open itself.
  if (mode == TextMode::kRead && IsDirectory(fd)) {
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
    int rc = PrepareAppend(file, fd, readable, made);
    if (rc != kDosOk) {
      close(fd);
      return rc;
    }
  }
  file.handle = fd;
  return kDosOk;
}

int TextClose(TextFile& file) {
  if (file.handle < 0) return kDosOk;
  int rc = kDosOk;
  if (file.mode != TextMode::kRead) rc = FlushText(file);
  if (close(file.handle) != 0 && rc == kDosOk && file.mode != TextMode::kRead &&
      errno != EINTR) {
    rc = Failure(errno, HostOp::kWrite);
  }
  ForgetTextFile(file);
  return rc;
}

// ---- Files of fixed-size records.

int RecOpen(RecordFile& file, std::string_view dos_name, int record_size,
            RecordMode mode) {
  file = RecordFile{};
  Resolution r = Resolve(dos_name);
  OwnerRights as_owner(r.path);
  file.path = r.path;
  file.record_size = record_size;
  int fd;
  bool read_only = mode == RecordMode::kReadOnly;
  bool made = false;
  if (FilesDryRun() && !read_only) {
    if (int err = DryWriteCheck(file.path)) return OpenFailure(err, file.path);
    file.dry = true;
    fd = mode == RecordMode::kCreate ? NullHandle(O_RDONLY)
                                     : OpenRetrying(file.path, O_RDONLY);
    read_only = true;
  } else if (mode == RecordMode::kCreate) {
    fd = OpenForWriting(r, O_RDWR | O_CREAT | O_TRUNC, made);
  } else {
    fd = OpenRetrying(file.path, read_only ? O_RDONLY : O_RDWR);
  }
  if (fd < 0) return OpenFailure(errno, file.path);
  // Opened for writing, a directory is refused by open itself.
  if (read_only && IsDirectory(fd)) {
    close(fd);
    return Failure(EISDIR, HostOp::kOpen);
  }
  file.handle = fd;
  file.created = mode == RecordMode::kCreate;
  return kDosOk;
}

int RecSeek(RecordFile& file, int64_t index) {
  if (file.handle < 0) return kDosFileNotOpen;
  if (index < 0 || !RecordIndexFits(file, index)) {
    return Failure(EINVAL, HostOp::kRead);
  }
  file.position = index * file.record_size;
  return kDosOk;
}

int RecRead(RecordFile& file, uint8_t* record) {
  if (file.handle < 0) return kDosFileNotOpen;
  size_t want = static_cast<size_t>(file.record_size);
  size_t got = 0;
  int err =
      ReadAt(file.handle, record, want, static_cast<off_t>(file.position), got);
  if (err != 0) return Failure(err, HostOp::kRead);
  if (got < want) {
    // The file ends inside the record (or before it).
    SetLastHostError(0);
    return kDosDiskRead;
  }
  file.position += file.record_size;
  return kDosOk;
}

// A record write that fails is undone: the bytes that were there go back,
// and a file the write lengthened is cut back to its old end, so a failure
// never leaves half a record.
// Writes record at the position over the had bytes old that are there, and
// undoes a write that fails with them.
static int WriteRecordOver(RecordFile& file, const uint8_t* record,
                           const uint8_t* old, size_t had, bool known) {
  size_t want = static_cast<size_t>(file.record_size);
  off_t at = static_cast<off_t>(file.position);
  int err =
      WriteFully(file.handle, reinterpret_cast<const char*>(record), want, at);
  if (err != 0) {
    if (known) {
      WriteFully(file.handle, reinterpret_cast<const char*>(old), had, at);
      if (had < want) TruncateFd(file.handle, at + static_cast<off_t>(had));
    }
    return Failure(err, HostOp::kWrite);
  }
  file.position += file.record_size;
  return kDosOk;
}

int RecWrite(RecordFile& file, const uint8_t* record) {
  if (file.handle < 0) return kDosFileNotOpen;
  if (file.dry) {
    file.position += file.record_size;
    return kDosOk;
  }
  size_t want = static_cast<size_t>(file.record_size);
  std::vector<uint8_t> old(want);
  size_t had = 0;
  bool known = ReadAt(file.handle, old.data(), want,
                      static_cast<off_t>(file.position), had) == 0;
  return WriteRecordOver(file, record, old.data(), had, known);
}

int RecWriteOver(RecordFile& file, const uint8_t* record, const uint8_t* old,
                 size_t old_size) {
  if (file.handle < 0) return kDosFileNotOpen;
  if (file.dry) {
    file.position += file.record_size;
    return kDosOk;
  }
  return WriteRecordOver(file, record, old, old_size, true);
}

int RecWriteBytes(RecordFile& file, const uint8_t* bytes, size_t size) {
  if (file.handle < 0) return kDosFileNotOpen;
  if (file.dry) {
    file.position += static_cast<int64_t>(size);
    return kDosOk;
  }
  int err = WriteFully(file.handle, reinterpret_cast<const char*>(bytes), size,
                       static_cast<off_t>(file.position));
  if (err != 0) return Failure(err, HostOp::kWrite);
  file.position += static_cast<int64_t>(size);
  return kDosOk;
}

int RecSync(RecordFile& file) {
  if (file.handle < 0) return kDosFileNotOpen;
  if (file.dry) return kDosOk;
  int err = SyncFd(file.handle);
  if (err == 0 && file.created) {
    err = SyncDirectoryOf(file.path);
    if (err == 0) file.created = false;
  }
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

int RecCount(RecordFile& file, int64_t& records, int64_t* fragment_bytes) {
  records = 0;
  if (fragment_bytes != nullptr) *fragment_bytes = 0;
  if (file.handle < 0) return kDosFileNotOpen;
  struct stat st;
  if (fstat(file.handle, &st) != 0) return Failure(errno, HostOp::kRead);
  int64_t size = st.st_size;
  if (file.record_size <= 0) return kDosOk;
  records = size / file.record_size;
  if (fragment_bytes != nullptr) *fragment_bytes = size % file.record_size;
  return kDosOk;
}

int RecReadBlock(RecordFile& file, int64_t index, int64_t count,
                 uint8_t* records, int64_t& got) {
  got = 0;
  if (file.handle < 0) return kDosFileNotOpen;
  if (index < 0 || count < 0 || !RecordIndexFits(file, index) ||
      !RecordBlockFits(file, count)) {
    return Failure(EINVAL, HostOp::kRead);
  }
  size_t size = static_cast<size_t>(count) * file.record_size;
  size_t read = 0;
  int err = ReadAt(file.handle, records, size,
                   static_cast<off_t>(index * file.record_size), read);
  if (err != 0) return Failure(err, HostOp::kRead);
  got = static_cast<int64_t>(read / static_cast<size_t>(file.record_size));
  return kDosOk;
}

int RecReadAll(RecordFile& file, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (file.handle < 0) return kDosFileNotOpen;
  return ReadWhole(static_cast<int>(file.handle), bytes);
}

int RecTruncate(RecordFile& file) {
  if (file.handle < 0) return kDosFileNotOpen;
  if (file.dry) return kDosOk;
  int err = TruncateFd(file.handle, static_cast<off_t>(file.position));
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

int RecClose(RecordFile& file) {
  if (file.handle < 0) return kDosOk;
  int rc = kDosOk;
  if (close(file.handle) != 0 && errno != EINTR)
    rc = Failure(errno, HostOp::kWrite);
  file.handle = -1;
  return rc;
}

// ---- Whole files.

// A dry run's stand-in for a change to path: the same refusal, no change.
static int DryChange(const std::string& path) {
  int err = DryWriteCheck(path);
  return err == 0 ? kDosOk : OpenFailure(err, path);
}

int FileCheckWritable(std::string_view dos_name) {
  std::string path = ResolvePath(dos_name);
  OwnerRights as_owner(path);
  return DryChange(path);
}

int FileDelete(std::string_view dos_name) {
  std::string path = ResolvePath(dos_name);
  OwnerRights as_owner(path);
  if (FilesDryRun()) return DryChange(path);
  struct stat before;
  bool listed = StatBeforeChange(path, before);
  int err = RemovePath(path);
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
  int fault = FaultPoint(FaultOp::kRename, nullptr);
  if (fault != 0) return Failure(fault, HostOp::kWrite);
  struct stat from_dir, to_dir;
  bool from_listed = StatBeforeChange(from, from_dir);
  bool to_listed = StatBeforeChange(to, to_dir);
  // DOS refuses to rename onto an existing file.
  bool renamed = false;
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                RENAME_NOREPLACE) == 0) {
    renamed = true;
  } else if (errno != EINVAL && errno != ENOSYS) {
    return OpenFailure(errno, from);
  }
#endif
  if (!renamed) {
    if (Exists(to)) return Failure(EEXIST, HostOp::kOpen);
    if (rename(from.c_str(), to.c_str()) != 0) return OpenFailure(errno, from);
  }
  NoteOwnRename(from, from_listed ? &from_dir : nullptr, to,
                to_listed ? &to_dir : nullptr);
  int err = SyncDirectoryOf(to);
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

int FileReplace(std::string_view dos_name, std::string_view contents) {
  std::string path = ResolvePath(dos_name);
  OwnerRights as_owner(path);
  path = LinkTarget(path);
  if (FilesDryRun()) return DryChange(path);
  if (int denied = RefuseWriteProtected(path)) {
    return Failure(denied, HostOp::kOpen);
  }
  // A fixed name beside the file, so the rename stays on one file system
  // and a temporary left by a killed program is found and cleared.
  std::string temp = ReplaceTempFor(path);
  ForgetListingOf(path);
  int fd = OpenRetrying(temp, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW);
  if (fd < 0) return OpenFailure(errno, temp);
  struct stat old;
  if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    KeepModeAndOwner(fd, old);
  }
  int err = WriteFully(fd, contents.data(), contents.size(), -1);
  if (err == 0) err = SyncFd(fd);
  if (close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
  if (err == 0) err = RenamePath(temp, path);
  if (err != 0) {
    unlink(temp.c_str());
    return Failure(err, HostOp::kWrite);
  }
  err = SyncDirectoryOf(path);
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

int FileClearReplaceTemp(std::string_view dos_name) {
  std::string path = ResolvePath(dos_name);
  OwnerRights as_owner(path);
  std::string temp = ReplaceTempFor(LinkTarget(path));
  if (!Exists(temp)) return kDosOk;
  if (FilesDryRun()) return DryChange(temp);
  ForgetListingOf(temp);
  int err = RemovePath(temp);
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

int FileRenameOver(std::string_view from_dos_name,
                   std::string_view to_dos_name) {
  std::string from = ResolvePath(from_dos_name);
  std::string to = ResolvePath(to_dos_name);
  OwnerRights as_owner(to);
  if (FilesDryRun()) return DryChange(LinkTarget(to));
  if (std::string target = LinkTarget(to); target != to) {
    // A link keeps leading where it led: the file it names gets the new
    // content, replaced in its own directory, and the link stays.
    std::string contents;
    int rc = FileReadAll(from, contents);
    if (rc == kDosOk) rc = FileReplace(target, contents);
    if (rc != kDosOk) return rc;
    struct stat before;
    bool listed = StatBeforeChange(from, before);
    int err = RemovePath(from);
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
  int fd = OpenRetrying(from, O_RDONLY);
  if (fd < 0) return OpenFailure(errno, from);
  struct stat old;
  if (stat(to.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    KeepModeAndOwner(fd, old);
  }
  int err = SyncFd(fd);
  close(fd);
  if (err != 0) return Failure(err, HostOp::kWrite);
  struct stat from_dir, to_dir;
  bool from_listed = StatBeforeChange(from, from_dir);
  bool to_listed = StatBeforeChange(to, to_dir);
  err = RenamePath(from, to);
  if (err != 0) return OpenFailure(err, from);
  NoteOwnRename(from, from_listed ? &from_dir : nullptr, to,
                to_listed ? &to_dir : nullptr);
  err = SyncDirectoryOf(to);
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

int SyncFilesWritten(const std::vector<std::string>& dos_names) {
  if (FilesDryRun()) return kDosOk;
  std::vector<dev_t> synced;
  for (const std::string& name : dos_names) {
    std::string path = ResolvePath(name);
    int fd = OpenRetrying(path, O_RDONLY);
    if (fd < 0) return OpenFailure(errno, path);
    struct stat st;
    int err = fstat(fd, &st) == 0 ? 0 : errno;
    if (err == 0 &&
        std::find(synced.begin(), synced.end(), st.st_dev) == synced.end()) {
      err = FaultPoint(FaultOp::kSync, nullptr);
#ifdef __linux__
      // One call for everything on the file system: the files, their
      // directories, and files made since.
      if (err == 0 && Retrying([&] { return syncfs(fd); }) != 0) err = errno;
#else
      if (err == 0) sync();
#endif
      if (err == 0) {
        synced.push_back(st.st_dev);
        NoteAllSynced();
      }
    }
    close(fd);
    if (err != 0) return Failure(err, HostOp::kWrite);
  }
  return kDosOk;
}

std::string HostBootId() {
  if (const char* test = TestBootId()) return test;
  std::string id;
  if (FileReadAll("/proc/sys/kernel/random/boot_id", id) != kDosOk) return "";
  while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
  return id;
}

int FileReadAll(std::string_view dos_name, std::string& contents) {
  contents.clear();
  std::string path = ResolvePath(dos_name);
  OwnerRights as_owner(path);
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

bool HostPathsHaveCase() { return true; }

DirectoryIs WhereDirectoryIs(std::string_view dos_name) {
  struct stat there, here;
  if (stat(ResolvePath(dos_name).c_str(), &there) != 0 ||
      !S_ISDIR(there.st_mode)) {
    return DirectoryIs::kMissing;
  }
  if (stat(".", &here) != 0) return DirectoryIs::kOther;
  return there.st_dev == here.st_dev && there.st_ino == here.st_ino
             ? DirectoryIs::kCurrent
             : DirectoryIs::kOther;
}
