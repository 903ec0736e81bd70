// DOS error numbers for host failures, and the run-time error report that
// ends a program.
#include "platform/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/terminal.h"

namespace {
int last_host_error = 0;  // errno captured where the last file call failed
}  // namespace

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
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return kDosDiskWrite;
    default:
      break;
  }
  switch (op) {
    case HostOp::kRead:
      return kDosDiskRead;
    case HostOp::kWrite:
      return kDosDiskWrite;
    case HostOp::kOpen:
      break;
  }
  return kDosAccessDenied;
}

std::string LastHostErrorText() {
  if (last_host_error == 0) return "";
  return std::strerror(last_host_error);
}

int LastHostError() { return last_host_error; }

void SetLastHostError(int err) { last_host_error = err; }

void RunError(int code, const std::string& place) {
  ConShutdown();
  std::fprintf(stderr, "Runtime error %d at %s.\n", code, place.c_str());
  std::string why = LastHostErrorText();
  if (!why.empty()) std::fprintf(stderr, "%s\n", why.c_str());
  std::fflush(stderr);
  std::exit(code);
}

void CheckIo(int error, std::string_view routine, std::string_view file) {
  if (error != 0) {
    RunError(error, std::string(routine) + " (" + std::string(file) + ")");
  }
}

void EndOfInput() {
  ConShutdown();
  std::fputs("Input ended: no more keys can be read.\n", stderr);
  std::fflush(stderr);
  std::exit(1);
}
