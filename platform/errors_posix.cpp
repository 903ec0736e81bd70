// What POSIX's errno values mean: the DOS error number of each, and the
// host's own words.
#include <cerrno>
#include <cstring>

#include "platform/errors.h"

// With no operation named, the failure counts as an open, so EIO gives 5.
int DosErrorFromErrno(int err) { return DosErrorFromErrno(err, HostOp::kOpen); }

int DosErrorFromErrno(int err, HostOp op) {
  switch (err) {
    case 0:
      return kDosOk;
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return kDosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
      return kDosAccessDenied;
    case EBADF:
      return kDosInvalidHandle;
    // A full disk gives 101 whatever op is, even for an open.
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return kDosDiskWrite;
    default:
      break;
  }
  // Only unlisted codes depend on op: EIO gives 100 for a read, 101 for a write.
  return DosErrorOfOperation(op);
}

// Copied into a string because a later strerror call may overwrite its buffer.
std::string HostErrorText(int err) { return std::strerror(err); }
