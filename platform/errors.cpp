// The last host failure, and the run-time error report that ends a program.
// What a host's error numbers mean is in errors_<host>.cpp.
#include "platform/errors.h"

#include <cstdio>
#include <cstdlib>

#include "platform/terminal.h"

namespace {
int last_host_error = 0;  // the host's number for the last failed call
}  // namespace

int DosErrorOfOperation(HostOp op) {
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
  return HostErrorText(last_host_error);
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

std::string ErrorPlace(std::string_view routine, std::string_view file) {
  return std::string(routine) + " (" + std::string(file) + ")";
}

void CheckIo(int error, std::string_view routine, std::string_view file) {
  if (error != 0) RunError(error, ErrorPlace(routine, file));
}

void EndOfInput() {
  ConShutdown();
  std::fputs("Input ended: no more keys can be read.\n", stderr);
  std::fflush(stderr);
  std::exit(1);
}
