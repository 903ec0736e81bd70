// Inside platform/: what the file layer needs of the host, implemented once
// for each host. The host part only moves bytes and answers questions
// about names: it opens, reads, writes, syncs, renames and lists,
// and gives back the host's own error number (errno, or Win32's
// GetLastError) with 0 for success. Everything above it, the DOS names, the
// text and record files, the undo of a failed write, the fault points of
// the tests and the dry run, is written once in the portable part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"

// A host file handle, opaque; -1 for none.
using HostHandle = std::intptr_t;
constexpr HostHandle kNoHandle = -1;

// ---- Errors.

// The host's number for each kind of failure the portable part itself
// decides on.
enum class HostErrorKind {
  kFileNotFound,  // the name is not there
  kPathNotFound,  // a directory on the way is not there
  kIsDirectory,   // a directory where a file was wanted
  kExists,        // a rename onto a name that is taken
  kInvalid,       // a position before the start or out of range
  kTooBig,        // more than memory can hold
  kNoSpace,       // the disk is full (a test's fault: ENOSPC)
  kIo,            // the device failed (a test's write fault: EIO)
  kReadFault,     // the device failed a read (a test's read fault: EIO)
};
int HostError(HostErrorKind kind);
// Whether err says the name (or a directory on its way) is not there.
bool HostErrorIsNotFound(int err);
// Whether err says the user may not do it.
bool HostErrorIsAccess(int err);
// The DOS error number of a host error of an operation.
int HostDosError(int err, HostOp op);

// The parts of an entry's state that the listing cache of DOS names trusts:
// which entry it is and when its directory last changed.
struct HostEntry {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t mtime_ns = 0;  // last modification, in nanoseconds
  bool directory = false;
};

// ---- The table of the file primitives.

// Every primitive the file layer calls on files and names goes through
// this table: the host's own (HostNativeFiles) unless a test has put
// another in its place, such as the in-memory host of tests/, which keeps
// the same contract on both hosts.
struct HostFileTable {
  int (*open)(const std::string& path, unsigned flags, HostHandle& handle);
  int (*read_at)(HostHandle handle, void* data, size_t size, int64_t offset,
                 size_t& got);
  int (*write_at)(HostHandle handle, const void* data, size_t size,
                  int64_t offset);
  int (*truncate)(HostHandle handle, int64_t length);
  int (*sync)(HostHandle handle);
  int (*size)(HostHandle handle, int64_t& size);
  bool (*is_directory_handle)(HostHandle handle);
  int (*check_handle)(HostHandle handle);
  int (*close)(HostHandle handle);
  int (*sync_file_system)(HostHandle handle, bool& whole);
  int (*file_system_of)(HostHandle handle, uint64_t& fs);
  int (*rename)(const std::string& from, const std::string& to, bool replace);
  int (*remove)(const std::string& path);
  int (*sync_directory)(const std::string& dir);
  int (*list_directory)(const std::string& dir,
                        std::vector<std::string>& names);
  bool (*stat)(const std::string& path, bool follow, HostEntry& entry);
  int (*may_write)(const std::string& path);
  bool (*is_directory)(const std::string& path);
  bool (*same_directory)(const std::string& a, const std::string& b);
  bool (*path_is_local)(const std::string& path);
  void (*enter_owner_rights)(const std::string& path);
  void (*leave_owner_rights)();
  std::string (*link_target)(const std::string& path);
  void (*take_mode_and_owner)(HostHandle handle, const std::string& path);
};
// The host's own primitives.
extern const HostFileTable kHostNativeFiles;
// The table in use; &kHostNativeFiles unless a test installed another.
extern const HostFileTable* g_host_files;
// Puts table in place of the one in use (nullptr: the host's own) and
// gives back the one it replaced.
const HostFileTable* InstallHostFiles(const HostFileTable* table);

// ---- Open files. Every call returns 0 or the host's error.

enum HostOpenFlags : unsigned {
  kHostRead = 1u << 0,
  kHostWrite = 1u << 1,
  kHostCreate = 1u << 2,     // made when missing
  kHostTruncate = 1u << 3,   // emptied
  kHostExclusive = 1u << 4,  // with kHostCreate: fails when it is there
  kHostAppend = 1u << 5,     // a write at offset -1 goes to the end
  kHostNoFollow = 1u << 6,   // a link at the last part is refused
  kHostNoWait = 1u << 7,     // an open for a probe: no waiting on a FIFO
  kHostToSync = 1u << 8,     // opened only to be synced
};
// While the owner's rights are in force in a directory that others may
// write (see HostEnterOwnerRights), no open follows a link.
inline int HostOpen(const std::string& path, unsigned flags,
                    HostHandle& handle) {
  return g_host_files->open(path, flags, handle);
}
// Reads up to size bytes at offset; got is how many there were (fewer only
// at the end of the file).
inline int HostReadAt(HostHandle handle, void* data, size_t size,
                      int64_t offset, size_t& got) {
  return g_host_files->read_at(handle, data, size, offset, got);
}
// Writes all of data at offset, or at the file's end for offset -1.
inline int HostWriteAt(HostHandle handle, const void* data, size_t size,
                       int64_t offset) {
  return g_host_files->write_at(handle, data, size, offset);
}
inline int HostTruncate(HostHandle handle, int64_t length) {
  return g_host_files->truncate(handle, length);
}
inline int HostSync(HostHandle handle) { return g_host_files->sync(handle); }
inline int HostSize(HostHandle handle, int64_t& size) {
  return g_host_files->size(handle, size);
}
// Whether the handle is open on a directory (which a file read refuses).
inline bool HostIsDirectoryHandle(HostHandle handle) {
  return g_host_files->is_directory_handle(handle);
}
// 0 when the handle can take output.
inline int HostCheckHandle(HostHandle handle) {
  return g_host_files->check_handle(handle);
}
inline int HostClose(HostHandle handle) { return g_host_files->close(handle); }

// Makes everything written on the file system of handle reach the disk.
// whole tells whether the host did that (Linux's syncfs) or could sync only
// this file; fs tells which file system it was, for syncing each once.
inline int HostSyncFileSystem(HostHandle handle, bool& whole) {
  return g_host_files->sync_file_system(handle, whole);
}
inline int HostFileSystemOf(HostHandle handle, uint64_t& fs) {
  return g_host_files->file_system_of(handle, fs);
}

// ---- Names.

// Renames from to to; with replace false a taken to is refused (as DOS
// refuses it) with kExists.
inline int HostRename(const std::string& from, const std::string& to,
                      bool replace) {
  return g_host_files->rename(from, to, replace);
}
inline int HostRemove(const std::string& path) {
  return g_host_files->remove(path);
}
// Makes a change of the entries of the directory dir reach the disk (where
// the host syncs a directory at all).
inline int HostSyncDirectory(const std::string& dir) {
  return g_host_files->sync_directory(dir);
}
// The names in directory dir ("" for the current one).
inline int HostListDirectory(const std::string& dir,
                             std::vector<std::string>& names) {
  return g_host_files->list_directory(dir, names);
}

// stat (follow true) or lstat of path; false when it is not there.
inline bool HostStat(const std::string& path, bool follow, HostEntry& entry) {
  return g_host_files->stat(path, follow, entry);
}
// Whether a modification time is so recent that a further change within
// the same clock tick would not move it.
bool HostTimeIsRacy(int64_t mtime_ns);
// 0 when the user may write path (a file: change it; a directory: make and
// remove names in it), else the host's error (a not-found for a missing
// path).
inline int HostMayWrite(const std::string& path) {
  return g_host_files->may_write(path);
}
inline bool HostIsDirectory(const std::string& path) {
  return g_host_files->is_directory(path);
}
// Whether a and b are the same directory.
inline bool HostSameDirectory(const std::string& a, const std::string& b) {
  return g_host_files->same_directory(a, b);
}

// Which characters separate directories. The host part also answers two
// questions of the file layer's own: whether names tell case apart
// (HostNamesHaveCase) and whether a name can hold every byte of a path
// (HostCanName).
const char* HostSeparators();
// Whether names may start with a drive letter.
bool HostHasDrives();
// path made absolute from the current directory.
std::string HostAbsolutePath(const std::string& path);
// The boot the machine is in, "" when unknown.
std::string HostBootIdOfSystem();
// Whether path (or, where it is not there, the nearest directory above it
// that is) lies on a file system of the machine's own disks: not one served
// over a network, whose server may lose what it was given while the
// machine keeps running, nor FUSE, whose server may be anywhere.
inline bool HostPathIsLocal(const std::string& path) {
  return g_host_files->path_is_local(path);
}

// ---- Owner and links (root in another user's directory; a no-op where the
// host has no such rights).

// Until the matching HostLeaveOwnerRights, the file system sees the owner
// of path's directory, as files_posix.cpp tells; nested calls keep
// the outermost.
inline void HostEnterOwnerRights(const std::string& path) {
  g_host_files->enter_owner_rights(path);
}
inline void HostLeaveOwnerRights() { g_host_files->leave_owner_rights(); }
// Where a link at path leads (path itself for no link, a link that leads
// nowhere, or while links are not to be followed).
inline std::string HostLinkTarget(const std::string& path) {
  return g_host_files->link_target(path);
}
// The file open as handle gets the mode, owner and group of the regular
// file at path (as sed -i gives a replacement), where the host has them.
inline void HostTakeModeAndOwner(HostHandle handle, const std::string& path) {
  g_host_files->take_mode_and_owner(handle, path);
}
