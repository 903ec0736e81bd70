// Inside platform/: the host's primitives as the portable file layer (the
// record, text and whole files) calls them. Each passes its fault point
// first, knowing the file and the offset, and tells the power cut of test
// builds what it changes and what it synced, so faults, kills and power
// cuts work alike on every host. The calls return 0 or the host's error,
// except where they say they give a DOS error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_names.h"
#include "platform/files.h"
#include "platform/files_host.h"

namespace fileio {

// Records err for LastHostErrorText and gives its DOS number.
int Failure(int err, HostOp op);
// The same for a failed open of path: a missing name is "path not found"
// (3) when a directory on the way is missing.
int OpenFailure(int err, const std::string& path);

// A path's directory, as a host call names it.
std::string ParentDirectory(const std::string& path);

// Root in another user's directory: while a value lives, the file system
// sees the owner of the directory of path (see files_posix.cpp).
class OwnerRights {
 public:
  explicit OwnerRights(const std::string& path) { HostEnterOwnerRights(path); }
  ~OwnerRights() { HostLeaveOwnerRights(); }
  OwnerRights(const OwnerRights&) = delete;
  OwnerRights& operator=(const OwnerRights&) = delete;
};

// ---- The primitives with their fault points.

int Open(const std::string& path, unsigned flags, HostHandle& handle);
// Reads up to size bytes at offset; got is how many there were.
int ReadAt(HostHandle handle, void* data, size_t size, int64_t offset,
           size_t& got);
// Writes all of data at offset (-1: at the file's end) to the file at path.
// A test's short write writes half, then fails.
int WriteAt(HostHandle handle, const std::string& path, const void* data,
            size_t size, int64_t offset);
int Truncate(HostHandle handle, const std::string& path, int64_t length);
int Sync(HostHandle handle, const std::string& path);
// Makes a rename or removal in the directory of path reach the disk.
int SyncDirectoryOf(const std::string& path);
// The file system of the file at path (open as handle) synced, or where the
// host cannot, the file; whole tells which.
int SyncFileSystem(HostHandle handle, const std::string& path, bool& whole);
int Rename(const std::string& from, const std::string& to, bool replace);
int Remove(const std::string& path);
int Size(HostHandle handle, int64_t& size);
int Close(HostHandle handle);

// Reads the whole file, from its start, into out; 0 or the DOS error.
int ReadWhole(HostHandle handle, std::string& out);
int ReadWhole(HostHandle handle, std::vector<uint8_t>& out);

// ---- Checks before a change.

// A file opened for reading that is a directory cannot be read as a file:
// 0, or the handle is closed and the DOS error given.
int RefuseDirectory(HostHandle handle);
// 0 when path could be opened for writing, or made, else the host's error
// an open for writing would meet: a directory, a file or directory the
// user may not write, a missing directory.
int WriteCheck(const std::string& path);
// A file the user may not write is not replaced behind his back, though the
// directory would let a rename put a new one in its place.
int RefuseWriteProtected(const std::string& path);
// The temporary that FileReplace writes beside path: ".NAME.tmp".
std::string ReplaceTempFor(const std::string& path);
// Opens r.path for writing with flags, kHostCreate among them. A name that
// a current listing of its directory says is missing is made exclusively,
// so that the program knows it made the file and the listing takes it in
// without reading the directory again; made tells. Should another program
// have made it meanwhile, it is opened as it is.
int OpenForWriting(const DosName& r, unsigned flags, bool& made,
                   HostHandle& handle);

}  // namespace fileio
