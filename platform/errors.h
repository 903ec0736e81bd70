// The run-time error report, and DOS error numbers for host failures.
#pragma once

#include <string>
#include <string_view>

#include "platform/routine_names.h"

// DOS I/O error numbers.
enum DosError {
  kDosOk = 0,
  kDosFileNotFound = 2,
  kDosPathNotFound = 3,
  kDosTooManyOpenFiles = 4,
  kDosAccessDenied = 5,
  kDosInvalidHandle = 6,
  kDosDiskRead = 100,  // a read that failed or came up short
  kDosDiskWrite = 101,
  kDosFileNotOpen = 103,
  kDosNotOpenForInput = 104,
  kDosNotOpenForOutput = 105,
};

// What the failed call was doing: the same errno means a different DOS error
// for an open, a read or a write (EIO is 100 on a read, 101 on a write).
enum class HostOp { kOpen, kRead, kWrite };

// Maps an errno value to the DOS error number (for an open, unless told).
// ENOENT gives 2; files.cpp tells a missing directory on the way (3) itself.
// The DOS error of a failure whose cause no number tells: a read's 100, a
// write's 101, an open's 5.
int DosErrorOfOperation(HostOp op);
int DosErrorFromErrno(int err);
int DosErrorFromErrno(int err, HostOp op);
// On Windows hosts: the DOS error number for a Win32 error (GetLastError).
int DosErrorFromWin32(unsigned long err, HostOp op);

// The host's own words for an error number it gave (strerror on POSIX).
std::string HostErrorText(int err);

// The host's own words for the last file failure (captured where the call
// failed), or "" when none.
std::string LastHostErrorText();
// The errno itself, so a clean-up after a failure can keep the failure's.
int LastHostError();
void SetLastHostError(int err);

// Restores the terminal, writes "Runtime error <code> at <place>." to
// standard error (and a second line with the host's words when known), and
// exits with code as the exit status.
[[noreturn]] void RunError(int code, const std::string& place);

// A run-time error's place: "<routine> (<file>)".
std::string ErrorPlace(std::string_view routine, std::string_view file);

// The one way a program stops on a failed file operation: when error is not
// 0, RunError naming the routine (platform/routine_names.h) and the file.
void CheckIo(int error, std::string_view routine, std::string_view file);

// Ends the program because no key can ever come: restores the terminal,
// writes one line to standard error, exit code 1.
[[noreturn]] void EndOfInput();
