// DOS-style files on a POSIX file system, the host's part of the file layer
// (files_host.h): opens, positioned reads and writes, syncs, renames and
// listings, each retried when a signal interrupts it, and the rights of a
// directory's owner for root.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/fsuid.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/files_host.h"

// Byte offsets and sizes are 64-bit on every host: a 32-bit one is built
// with large-file support (see CMakeLists.txt).
static_assert(sizeof(off_t) == 8, "off_t must be 64-bit: _FILE_OFFSET_BITS=64");

namespace {

constexpr mode_t kNewFileMode = 0666;  // the umask decides the rest

// The name a host call is given for path. A path that holds a NUL, which no
// name here can hold, names nothing: the call gets the empty name, which
// the host finds nowhere (ENOENT), rather than the path cut at the NUL,
// which would name another file.
const char* HostName(const std::string& path) {
  return path.find('\0') == std::string::npos ? path.c_str() : "";
}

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
    if (stat(HostName(dir), &st) != 0) return;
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
      [&] { return open(HostName(path), flags | O_CLOEXEC, kNewFileMode); });
}

int Fd(HostHandle handle) { return static_cast<int>(handle); }

// The owner's rights entered and not yet left, innermost last.
std::vector<std::unique_ptr<OwnerRights>> owner_rights;

}  // namespace

int HostError(HostErrorKind kind) {
  switch (kind) {
    case HostErrorKind::kFileNotFound:
    case HostErrorKind::kPathNotFound:
      return ENOENT;
    case HostErrorKind::kIsDirectory:
      return EISDIR;
    case HostErrorKind::kExists:
      return EEXIST;
    case HostErrorKind::kInvalid:
      return EINVAL;
    case HostErrorKind::kTooBig:
      return EFBIG;
    case HostErrorKind::kNoSpace:
      return ENOSPC;
    case HostErrorKind::kIo:
    case HostErrorKind::kReadFault:
      return EIO;
  }
  return EIO;
}

bool HostErrorIsNotFound(int err) { return err == ENOENT; }
bool HostErrorIsAccess(int err) { return err == EACCES; }
int HostDosError(int err, HostOp op) { return DosErrorFromErrno(err, op); }

static int NativeOpen(const std::string& path, unsigned flags,
                      HostHandle& handle) {
  handle = kNoHandle;
  int how = (flags & kHostWrite) == 0  ? O_RDONLY
            : (flags & kHostRead) != 0 ? O_RDWR
                                       : O_WRONLY;
  if (flags & kHostCreate) how |= O_CREAT;
  if (flags & kHostTruncate) how |= O_TRUNC;
  if (flags & kHostExclusive) how |= O_EXCL;
  if (flags & kHostAppend) how |= O_APPEND;
  if (flags & kHostNoFollow) how |= O_NOFOLLOW;
  if (flags & kHostNoWait) how |= O_NONBLOCK;
  int fd = OpenRetrying(path, how);
  if (fd < 0) return errno;
  handle = fd;
  return 0;
}

static int NativeReadAt(HostHandle handle, void* data, size_t size,
                        int64_t offset, size_t& got) {
  got = 0;
  auto* bytes = static_cast<uint8_t*>(data);
  while (got < size) {
    ssize_t n = pread(Fd(handle), bytes + got, size - got,
                      static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return 0;
}

static int NativeWriteAt(HostHandle handle, const void* data, size_t size,
                         int64_t offset) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = offset < 0 ? write(Fd(handle), bytes, size)
                           : pwrite(Fd(handle), bytes, size, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    bytes += n;
    size -= static_cast<size_t>(n);
    if (offset >= 0) offset += n;
  }
  return 0;
}

static int NativeTruncate(HostHandle handle, int64_t length) {
  return Retrying([&] { return ftruncate(Fd(handle), length); }) == 0 ? 0
                                                                      : errno;
}

static int NativeSync(HostHandle handle) {
  return Retrying([&] { return fsync(Fd(handle)); }) == 0 ? 0 : errno;
}

static int NativeSize(HostHandle handle, int64_t& size) {
  struct stat st;
  if (fstat(Fd(handle), &st) != 0) return errno;
  size = st.st_size;
  return 0;
}

static bool NativeIsDirectoryHandle(HostHandle handle) {
  struct stat st;
  return fstat(Fd(handle), &st) == 0 && S_ISDIR(st.st_mode);
}

static int NativeCheckHandle(HostHandle handle) {
  return fcntl(Fd(handle), F_GETFL) < 0 ? errno : 0;
}

static int NativeClose(HostHandle handle) {
  // After EINTR the descriptor is gone all the same.
  return close(Fd(handle)) != 0 && errno != EINTR ? errno : 0;
}

static int NativeSyncFileSystem(HostHandle handle, bool& whole) {
  whole = true;
#ifdef __linux__
  // One call for everything on the file system: the files, their
  // directories, and files made since.
  return Retrying([&] { return syncfs(Fd(handle)); }) == 0 ? 0 : errno;
#else
  sync();
  return 0;
#endif
}

static int NativeFileSystemOf(HostHandle handle, uint64_t& fs) {
  struct stat st;
  if (fstat(Fd(handle), &st) != 0) return errno;
  fs = static_cast<uint64_t>(st.st_dev);
  return 0;
}

static int NativeRename(const std::string& from, const std::string& to,
                        bool replace) {
  if (replace) return rename(HostName(from), HostName(to)) == 0 ? 0 : errno;
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, HostName(from), AT_FDCWD, HostName(to),
                RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  struct stat st;
  if (lstat(HostName(to), &st) == 0) return EEXIST;
  return rename(HostName(from), HostName(to)) == 0 ? 0 : errno;
}

static int NativeRemove(const std::string& path) {
  return unlink(HostName(path)) == 0 ? 0 : errno;
}

static int NativeSyncDirectory(const std::string& dir) {
  int dfd = OpenRetrying(dir.empty() ? "." : dir, O_RDONLY | O_DIRECTORY);
  if (dfd < 0) return errno;
  int err = Retrying([&] { return fsync(dfd); }) == 0 ? 0 : errno;
  close(dfd);
  return err;
}

static int NativeListDirectory(const std::string& dir,
                               std::vector<std::string>& names) {
  names.clear();
  DIR* d = opendir(dir.empty() ? "." : HostName(dir));
  if (d == nullptr) return errno;
  int err = 0;
  for (;;) {
    errno = 0;
    struct dirent* e = readdir(d);
    if (e == nullptr) {
      err = errno;  // 0 at the end of the directory
      break;
    }
    names.emplace_back(e->d_name);
  }
  closedir(d);
  return err;
}

static bool NativeStat(const std::string& path, bool follow, HostEntry& entry) {
  struct stat st;
  if ((follow ? stat(HostName(path), &st) : lstat(HostName(path), &st)) != 0) {
    return false;
  }
  entry.device = static_cast<uint64_t>(st.st_dev);
  entry.inode = static_cast<uint64_t>(st.st_ino);
  entry.mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000ll +
                   st.st_mtim.tv_nsec;
  entry.directory = S_ISDIR(st.st_mode);
  return true;
}

bool HostTimeIsRacy(int64_t mtime_ns) {
  struct timespec now, res;
  if (clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0 ||
      clock_getres(CLOCK_REALTIME_COARSE, &res) != 0) {
    return true;
  }
  // Within two ticks of now (or ahead of the coarse clock, as fine-grained
  // times are).
  long long tick = res.tv_sec * 1000000000ll + res.tv_nsec;
  long long age = now.tv_sec * 1000000000ll + now.tv_nsec - mtime_ns;
  return age < 2 * tick;
}

static int NativeMayWrite(const std::string& path) {
  return faccessat(AT_FDCWD, HostName(path), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

static bool NativeIsDirectory(const std::string& path) {
  struct stat st;
  return stat(HostName(path), &st) == 0 && S_ISDIR(st.st_mode);
}

static bool NativeSameDirectory(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(HostName(a), &sa) == 0 && stat(HostName(b), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool HostNamesHaveCase() { return true; }

bool HostCanName(std::string_view dos_name) {
  return dos_name.find('\0') == std::string_view::npos;
}
const char* HostSeparators() { return "/"; }
bool HostHasDrives() { return false; }

std::string HostAbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd) == nullptr) return path;
  std::string dir = cwd;
  if (path == "." || path.empty()) return dir;
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir + path;
}

static bool NativePathIsLocal(const std::string& path) {
  // The file systems served over a network (NFS, SMB, CIFS, SMB2, 9P, Ceph,
  // AFS, Coda, NCP) and FUSE, by statfs's f_type.
  static constexpr unsigned long kRemote[] = {
      0x6969,     0x517B,     0xFF534D42, 0xFE534D42, 0x01021997,
      0x00C36400, 0x5346414F, 0x73757245, 0x564C,     0x65735546,
  };
  std::string at = path;
  struct statfs fs;
  while (statfs(at.c_str(), &fs) != 0) {
    size_t slash = at.find_last_of('/');
    if (errno != ENOENT && errno != ENOTDIR) return false;
    if (slash == std::string::npos || slash == 0) {
      at = "/";
      if (statfs(at.c_str(), &fs) != 0) return false;
      break;
    }
    at.resize(slash);
  }
  const unsigned long type =
      static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFul;
  for (unsigned long remote : kRemote) {
    if (type == remote) return false;
  }
  return true;
}

std::string HostBootIdOfSystem() {
  std::FILE* f = std::fopen("/proc/sys/kernel/random/boot_id", "rb");
  if (f == nullptr) return "";
  char id[128];
  size_t n = std::fread(id, 1, sizeof id, f);
  std::fclose(f);
  std::string text(id, n);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
    text.pop_back();
  }
  return text;
}

static void NativeEnterOwnerRights(const std::string& path) {
  owner_rights.push_back(std::make_unique<OwnerRights>(path));
}

static void NativeLeaveOwnerRights() {
  if (!owner_rights.empty()) owner_rights.pop_back();
}

static std::string NativeLinkTarget(const std::string& path) {
  if (OwnerRights::NoLinks()) return path;
  struct stat st;
  if (lstat(HostName(path), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = realpath(HostName(path), nullptr);
  if (real == nullptr) return path;
  std::string target = real;
  free(real);
  return target;
}

static void NativeTakeModeAndOwner(HostHandle handle, const std::string& path) {
  struct stat old;
  if (stat(HostName(path), &old) != 0 || !S_ISREG(old.st_mode)) return;
  int fd = Fd(handle);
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

// The host's own primitives, as the file layer reaches them.
const HostFileTable kHostNativeFiles = {
    NativeOpen,
    NativeReadAt,
    NativeWriteAt,
    NativeTruncate,
    NativeSync,
    NativeSize,
    NativeIsDirectoryHandle,
    NativeCheckHandle,
    NativeClose,
    NativeSyncFileSystem,
    NativeFileSystemOf,
    NativeRename,
    NativeRemove,
    NativeSyncDirectory,
    NativeListDirectory,
    NativeStat,
    NativeMayWrite,
    NativeIsDirectory,
    NativeSameDirectory,
    NativePathIsLocal,
    NativeEnterOwnerRights,
    NativeLeaveOwnerRights,
    NativeLinkTarget,
    NativeTakeModeAndOwner,
};
