// The program lock on POSIX: flock(2) on the current directory, and for the
// nightly run a shared flock on CONFIG.DAT as its mark.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/lock.h"

namespace {

int OpenForLock(const std::string& path, int flags) {
  int fd;
  do {
    fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool TryFlock(int fd, int how) {
  int r;
  do {
    r = flock(fd, how | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  return r == 0;
}

// Whether the nightly run holds its mark on CONFIG.DAT.
bool NightlyRunning() {
  int fd = OpenForLock(ResolvePath("CONFIG.DAT"), O_RDONLY);
  if (fd < 0) return false;
  bool free = TryFlock(fd, LOCK_EX);
  close(fd);
  return !free;
}

}  // namespace

LockResult LockProgramDir(ProgramLock& lock, bool nightly, int wait_seconds) {
  UnlockProgramDir(lock);
  int fd = OpenForLock(".", O_RDONLY | O_DIRECTORY);
  if (fd < 0) {
    SetLastHostError(errno);
    return LockResult::kFailed;
  }
  auto give_up = std::chrono::steady_clock::now() +
                 std::chrono::seconds(wait_seconds > 0 ? wait_seconds : 0);
  while (!TryFlock(fd, LOCK_EX)) {
    if (errno != EWOULDBLOCK) {
      SetLastHostError(errno);
      close(fd);
      return LockResult::kFailed;
    }
    if (std::chrono::steady_clock::now() >= give_up) {
      close(fd);
      return NightlyRunning() ? LockResult::kHeldByNightly
                              : LockResult::kHeldByOther;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  lock.dir_handle = fd;
  if (nightly) {
    // Without a CONFIG.DAT the run ends at once; its mark is not needed.
    int marker = OpenForLock(ResolvePath("CONFIG.DAT"), O_RDONLY);
    if (marker >= 0 && TryFlock(marker, LOCK_SH)) {
      lock.marker_handle = marker;
    } else if (marker >= 0) {
      close(marker);
    }
  }
  return LockResult::kTaken;
}

void UnlockProgramDir(ProgramLock& lock) {
  if (lock.marker_handle >= 0) close(static_cast<int>(lock.marker_handle));
  if (lock.dir_handle >= 0) close(static_cast<int>(lock.dir_handle));
  lock = ProgramLock{};
}
