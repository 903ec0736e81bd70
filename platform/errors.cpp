// The last host failure, and the stops of a program with their reports.
// What a host's error numbers mean is in errors_<host>.cpp.
#include "platform/errors.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/problem_lines.h"
#include "platform/terminal.h"
#include "platform/test_hooks.h"

namespace {
int last_host_error = 0;  // the host's number for the last failed call
// The routine of the last checked file operation, "" before the first.
// Kept in place, so that noting it never asks for memory.
char work_in_hand[64] = "";

// The report of an exception that is no stop, at the work in hand.
int ReportUnexpected(int code) {
  return ReportStop(ProgramStop{code, WorkInHand(), 0, ""});
}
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
  throw ProgramStop{code, place, last_host_error, ""};
}

std::string ErrorPlace(std::string_view routine, std::string_view file) {
  return std::string(routine) + " (" + std::string(file) + ")";
}

void CheckIo(int error, std::string_view routine, std::string_view file) {
  size_t size = std::min(routine.size(), sizeof work_in_hand - 1);
  std::memcpy(work_in_hand, routine.data(), size);
  work_in_hand[size] = '\0';
  if (error != 0) RunError(error, ErrorPlace(routine, file));
}

void ForgetWorkInHand() { work_in_hand[0] = '\0'; }

std::string WorkInHand() {
  return work_in_hand[0] != '\0' ? std::string(work_in_hand)
                                 : ProblemProgramName();
}

void EndOfInput() {
  throw ProgramStop{1, "", 0, "Input ended: no more keys can be read."};
}

void StopProgram(int exit_code) { throw ProgramStop{exit_code, "", 0, ""}; }

int ReportStop(const ProgramStop& stop) {
  // The output still waiting goes first, so the report follows the screen
  // it belongs to.
  try {
    ConFlush();
  } catch (const ProgramStop& screen_failed) {
    return ReportStop(screen_failed);
  }
  ConShutdown();
  if (!stop.place.empty()) {
    std::fprintf(stderr, "Runtime error %d at %s.\n", stop.exit_code,
                 stop.place.c_str());
    if (stop.host_error != 0) {
      std::fprintf(stderr, "%s\n", HostErrorText(stop.host_error).c_str());
    }
  } else if (!stop.message.empty()) {
    std::fprintf(stderr, "%s\n", ProblemLine(stop.message).c_str());
  }
  std::fflush(stderr);
  return stop.exit_code;
}

int RunToEnd(const std::function<int()>& work) {
  try {
    int code = work();
    ConFlush();
    return code;
  } catch (const ProgramStop& stop) {
    return ReportStop(stop);
  } catch (const FaultStop&) {
    // A test's kill at a fault point: no handler of the program sees it.
    throw;
  } catch (const std::bad_alloc&) {
    return ReportUnexpected(kRunHeapOverflow);
  } catch (...) {
    return ReportUnexpected(kRunUnhandledException);
  }
}
