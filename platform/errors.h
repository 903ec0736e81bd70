// The run-time error report, and DOS error numbers for host failures.
#pragma once

#include <functional>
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

// The run-time errors of the program itself rather than of a file: the heap
// could not give the memory asked for, and an exception that no routine
// expected ended the work.
enum RunErrorNumber {
  kRunHeapOverflow = 203,
  kRunUnhandledException = 217,
};

// What the failed call was doing: the same errno means a different DOS error
// for an open, a read or a write (EIO is 100 on a read, 101 on a write).
enum class HostOp { kOpen, kRead, kWrite };

// Maps an errno value to the DOS error number (for an open, unless told).
// ENOENT gives 2: the number alone cannot tell a missing directory on the
// way (3), which the file layer's open finds out by looking at the
// directory.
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

// ---- How a program stops before its end. A routine that cannot go on
// throws a ProgramStop (RunError, CheckIo, EndOfInput, StopProgram); the
// program's main catches it once (RunToEnd), restores the terminal, writes
// the report and ends with its exit code. Nothing in between catches it,
// and nothing on the way has anything to write or undo: the records of the
// programs hold no destructors that touch a file, so the files are left as
// an exit at the failure would have left them, and the locks go with the
// process as they always did.
struct ProgramStop {
  int exit_code = 1;
  // A run-time error's "<routine> (<file>)", reported as "Runtime error
  // <exit_code> at <place>."; empty for the other stops.
  std::string place;
  // The host's number for the failure, taken when it was thrown (0: none).
  int host_error = 0;
  // Another stop's line for standard error, told after the program's name
  // as every problem is ("vgledit: ..."); empty when the program told its
  // reason before it stopped.
  std::string message;
};

// The run-time error: throws the stop that reports "Runtime error <code> at
// <place>." (and a second line with the host's words for the last failure,
// when known), with code as the exit status.
[[noreturn]] void RunError(int code, const std::string& place);

// A run-time error's place: "<routine> (<file>)".
std::string ErrorPlace(std::string_view routine, std::string_view file);

// The one check of a file operation that stops the program: when error is
// not 0, RunError naming the routine (platform/routine_names.h) and the
// file. Every check, failed or not, makes routine the work in hand.
void CheckIo(int error, std::string_view routine, std::string_view file);

// The work in hand: the routine of the file operation checked last, or the
// program's name (SetProblemProgramName) before the first. A failure that
// belongs to no file (the memory ran out) is reported at it.
std::string WorkInHand();
// No work in hand, as a new process starts.
void ForgetWorkInHand();

// Stops the program because no key can ever come: the report is one line on
// standard error, exit code 1.
[[noreturn]] void EndOfInput();

// Stops the program with exit_code after it has told why itself (on the
// screen and on standard error).
[[noreturn]] void StopProgram(int exit_code);

// Restores the terminal, writes the stop's report on standard error and
// gives its exit code. A screen whose output cannot be sent then is what
// gets reported instead, as the failure that stops the program last.
int ReportStop(const ProgramStop& stop);

// A program's work, run by its main: gives work's exit code once the
// screen's last output has gone out, or, when the work stopped, the stop's
// after its report. Any other exception ends the work as a run-time error
// at the work in hand, with the terminal restored: out of memory
// (std::bad_alloc) as "Runtime error 203 at PLACE.", every other as
// "Runtime error 217 at PLACE.".
int RunToEnd(const std::function<int()>& work);
