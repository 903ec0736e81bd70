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
int HostOpen(const std::string& path, unsigned flags, HostHandle& handle);
// Reads up to size bytes at offset; got is how many there were (fewer only
// at the end of the file).
int HostReadAt(HostHandle handle, void* data, size_t size, int64_t offset,
               size_t& got);
// Writes all of data at offset, or at the file's end for offset -1.
int HostWriteAt(HostHandle handle, const void* data, size_t size,
                int64_t offset);
int HostTruncate(HostHandle handle, int64_t length);
int HostSync(HostHandle handle);
int HostSize(HostHandle handle, int64_t& size);
// Whether the handle is open on a directory (which a file read refuses).
bool HostIsDirectoryHandle(HostHandle handle);
// 0 when the handle can take output.
int HostCheckHandle(HostHandle handle);
int HostClose(HostHandle handle);

// Makes everything written on the file system of handle reach the disk.
// whole tells whether the host did that (Linux's syncfs) or could sync only
// this file; fs tells which file system it was, for syncing each once.
int HostSyncFileSystem(HostHandle handle, bool& whole);
int HostFileSystemOf(HostHandle handle, uint64_t& fs);

// ---- Names.

// Renames from to to; with replace false a taken to is refused (as DOS
// refuses it) with kExists.
int HostRename(const std::string& from, const std::string& to, bool replace);
int HostRemove(const std::string& path);
// Makes a change of the entries of the directory dir reach the disk (where
// the host syncs a directory at all).
int HostSyncDirectory(const std::string& dir);
// The names in directory dir ("" for the current one).
int HostListDirectory(const std::string& dir, std::vector<std::string>& names);

// The parts of an entry's state that the listing cache of DOS names trusts:
// which entry it is and when its directory last changed.
struct HostEntry {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t mtime_ns = 0;  // last modification, in nanoseconds
  bool directory = false;
};
// stat (follow true) or lstat of path; false when it is not there.
bool HostStat(const std::string& path, bool follow, HostEntry& entry);
// Whether a modification time is so recent that a further change within
// the same clock tick would not move it.
bool HostTimeIsRacy(int64_t mtime_ns);
// 0 when the user may write path (a file: change it; a directory: make and
// remove names in it), else the host's error (a not-found for a missing
// path).
int HostMayWrite(const std::string& path);
bool HostIsDirectory(const std::string& path);
// Whether a and b are the same directory.
bool HostSameDirectory(const std::string& a, const std::string& b);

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
bool HostPathIsLocal(const std::string& path);

// ---- Owner and links (root in another user's directory; a no-op where the
// host has no such rights).

// Until the matching HostLeaveOwnerRights, the file system sees the owner
// of path's directory, as files_posix.cpp tells; nested calls keep
// the outermost.
void HostEnterOwnerRights(const std::string& path);
void HostLeaveOwnerRights();
// Where a link at path leads (path itself for no link, a link that leads
// nowhere, or while links are not to be followed).
std::string HostLinkTarget(const std::string& path);
// The file open as handle gets the mode, owner and group of the regular
// file at path (as sed -i gives a replacement), where the host has them.
void HostTakeModeAndOwner(HostHandle handle, const std::string& path);
