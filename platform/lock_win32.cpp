// The program lock on Windows: VIGILORN.LCK in the current directory, opened
// without sharing and deleted when it is closed, so the system drops it when
// the program ends, however it ends, and nothing is left behind. The nightly
// run also holds VIGILORN.RUN the same way, as its mark.
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/errors.h"
#include "platform/lock.h"

namespace {

constexpr const wchar_t* kLockName = L"VIGILORN.LCK";
constexpr const wchar_t* kNightlyMark = L"VIGILORN.RUN";

HANDLE OpenAlone(const wchar_t* name, DWORD disposition) {
  return CreateFileW(
      name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition,
      FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

bool HeldElsewhere(DWORD err) {
  return err == ERROR_SHARING_VIOLATION || err == ERROR_ACCESS_DENIED ||
         err == ERROR_LOCK_VIOLATION;
}

bool NightlyRunning() {
  HANDLE mark = OpenAlone(kNightlyMark, OPEN_EXISTING);
  if (mark != INVALID_HANDLE_VALUE) {
    CloseHandle(mark);
    return false;
  }
  return HeldElsewhere(GetLastError());
}

}  // namespace

LockResult LockProgramDir(ProgramLock& lock, bool nightly, int wait_seconds) {
  UnlockProgramDir(lock);
  auto give_up = std::chrono::steady_clock::now() +
                 std::chrono::seconds(wait_seconds > 0 ? wait_seconds : 0);
  HANDLE held;
  for (;;) {
    held = OpenAlone(kLockName, OPEN_ALWAYS);
    if (held != INVALID_HANDLE_VALUE) break;
    DWORD err = GetLastError();
    if (!HeldElsewhere(err)) {
      SetLastHostError(static_cast<int>(err));
      return LockResult::kFailed;
    }
    if (std::chrono::steady_clock::now() >= give_up) {
      return NightlyRunning() ? LockResult::kHeldByNightly
                              : LockResult::kHeldByOther;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  lock.dir_handle = reinterpret_cast<std::intptr_t>(held);
  if (nightly) {
    HANDLE mark = OpenAlone(kNightlyMark, OPEN_ALWAYS);
    if (mark != INVALID_HANDLE_VALUE) {
      lock.marker_handle = reinterpret_cast<std::intptr_t>(mark);
    }
  }
  return LockResult::kTaken;
}

void UnlockProgramDir(ProgramLock& lock) {
  if (lock.marker_handle != -1) {
    CloseHandle(reinterpret_cast<HANDLE>(lock.marker_handle));
  }
  if (lock.dir_handle != -1) {
    CloseHandle(reinterpret_cast<HANDLE>(lock.dir_handle));
  }
  lock = ProgramLock{};
}
