// DOS-style files on Windows, the host's part of the file layer
// (files_host.h). Names pass to the system as they are, drive letters and
// backslashes included: Windows finds a file whatever the case of its name.
// Every file is opened sharing reads, writes and deletes, so LORD is never
// locked out of its files while a program runs; reads and writes are
// positioned; FlushFileBuffers syncs, MoveFileExW with write-through
// renames.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/files_host.h"
#include "platform/win32_text.h"

namespace {

constexpr DWORD kShareAll =
    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The name a host call is given for a path. A path that holds a NUL, which
// no name can hold, names nothing: the call gets the empty name, which the
// host finds nowhere, rather than the path cut at the NUL, which would name
// another file. The other bytes no name may hold (<, >, |, ...) the host
// refuses itself.
std::wstring Wide(const std::string& path) {
  if (path.find('\0') != std::string::npos) return std::wstring();
  return WideFrom(path, CP_OEMCP);
}

std::string Narrow(const std::wstring& wide) {
  return NarrowFrom(wide, CP_OEMCP);
}

HANDLE AsHandle(HostHandle handle) { return reinterpret_cast<HANDLE>(handle); }

DWORD Attributes(const std::string& path) {
  return GetFileAttributesW(Wide(path).c_str());
}

OVERLAPPED At(int64_t offset) {
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

int LastError() { return static_cast<int>(GetLastError()); }

}  // namespace

int HostError(HostErrorKind kind) {
  switch (kind) {
    case HostErrorKind::kFileNotFound:
      return ERROR_FILE_NOT_FOUND;
    case HostErrorKind::kPathNotFound:
      return ERROR_PATH_NOT_FOUND;
    case HostErrorKind::kIsDirectory:
      return ERROR_ACCESS_DENIED;
    case HostErrorKind::kExists:
      return ERROR_ALREADY_EXISTS;
    case HostErrorKind::kInvalid:
      return ERROR_NEGATIVE_SEEK;
    case HostErrorKind::kTooBig:
      return ERROR_NOT_ENOUGH_MEMORY;
    case HostErrorKind::kNoSpace:
      return ERROR_DISK_FULL;
    case HostErrorKind::kIo:
      return ERROR_WRITE_FAULT;
    case HostErrorKind::kReadFault:
      return ERROR_READ_FAULT;
  }
  return ERROR_WRITE_FAULT;
}

bool HostErrorIsNotFound(int err) {
  return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND;
}
bool HostErrorIsAccess(int err) { return err == ERROR_ACCESS_DENIED; }
int HostDosError(int err, HostOp op) {
  return DosErrorFromWin32(static_cast<unsigned long>(err), op);
}

static int NativeOpen(const std::string& path, unsigned flags,
                      HostHandle& handle) {
  handle = kNoHandle;
  DWORD access = 0;
  if (flags & kHostRead) access |= GENERIC_READ;
  if (flags & kHostWrite) access |= GENERIC_WRITE;
  // FlushFileBuffers wants a handle that may write.
  if (flags & kHostToSync) access |= GENERIC_READ | GENERIC_WRITE;
  DWORD disposition = OPEN_EXISTING;
  if (flags & kHostCreate) {
    disposition = (flags & kHostExclusive)  ? CREATE_NEW
                  : (flags & kHostTruncate) ? CREATE_ALWAYS
                                            : OPEN_ALWAYS;
  } else if (flags & kHostTruncate) {
    disposition = TRUNCATE_EXISTING;
  }
  HANDLE h = CreateFileW(Wide(path).c_str(), access, kShareAll, nullptr,
                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastError();
  handle = reinterpret_cast<HostHandle>(h);
  return 0;
}

static int NativeReadAt(HostHandle handle, void* data, size_t size,
                        int64_t offset, size_t& got) {
  got = 0;
  auto* bytes = static_cast<uint8_t*>(data);
  while (got < size) {
    OVERLAPPED at = At(offset + static_cast<int64_t>(got));
    DWORD done = 0;
    DWORD want = static_cast<DWORD>(std::min<size_t>(size - got, 1 << 30));
    if (!ReadFile(AsHandle(handle), bytes + got, want, &done, &at)) {
      DWORD err = GetLastError();
      if (err == ERROR_HANDLE_EOF) break;
      return static_cast<int>(err);
    }
    if (done == 0) break;
    got += done;
  }
  return 0;
}

static int NativeSize(HostHandle handle, int64_t& size);

static int NativeWriteAt(HostHandle handle, const void* data, size_t size,
                         int64_t offset) {
  if (offset < 0) {
    int64_t end = 0;
    if (int err = NativeSize(handle, end)) return err;
    offset = end;
  }
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1 << 30));
    OVERLAPPED at = At(offset);
    DWORD done = 0;
    if (!WriteFile(AsHandle(handle), bytes, chunk, &done, &at)) {
      return LastError();
    }
    if (done == 0) return ERROR_DISK_FULL;
    bytes += done;
    size -= done;
    offset += done;
  }
  return 0;
}

static int NativeTruncate(HostHandle handle, int64_t length) {
  LARGE_INTEGER at;
  at.QuadPart = length;
  if (!SetFilePointerEx(AsHandle(handle), at, nullptr, FILE_BEGIN) ||
      !SetEndOfFile(AsHandle(handle))) {
    return LastError();
  }
  return 0;
}

static int NativeSync(HostHandle handle) {
  return FlushFileBuffers(AsHandle(handle)) ? 0 : LastError();
}

static int NativeSize(HostHandle handle, int64_t& size) {
  LARGE_INTEGER got;
  if (!GetFileSizeEx(AsHandle(handle), &got)) return LastError();
  size = got.QuadPart;
  return 0;
}

static bool NativeIsDirectoryHandle(HostHandle handle) {
  BY_HANDLE_FILE_INFORMATION info;
  return GetFileInformationByHandle(AsHandle(handle), &info) &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

static int NativeCheckHandle(HostHandle handle) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(AsHandle(handle), &info) &&
      GetLastError() == ERROR_INVALID_HANDLE) {
    return ERROR_INVALID_HANDLE;
  }
  return 0;
}

static int NativeClose(HostHandle handle) {
  return CloseHandle(AsHandle(handle)) ? 0 : LastError();
}

static int NativeSyncFileSystem(HostHandle handle, bool& whole) {
  // Windows has no sync of a whole volume for a program without rights
  // over it: the file is flushed.
  whole = false;
  return NativeSync(handle);
}

static int NativeFileSystemOf(HostHandle handle, uint64_t& fs) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(AsHandle(handle), &info)) return LastError();
  fs = info.dwVolumeSerialNumber;
  return 0;
}

static int NativeRename(const std::string& from, const std::string& to,
                        bool replace) {
  // Without its replace flag MoveFileExW refuses a taken name, as DOS does.
  DWORD flags =
      MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), flags) ? 0
                                                                  : LastError();
}

static int NativeRemove(const std::string& path) {
  return DeleteFileW(Wide(path).c_str()) ? 0 : LastError();
}

// A rename reaches the disk through its write-through; a program cannot
// flush a directory here.
static int NativeSyncDirectory(const std::string&) { return 0; }

static int NativeListDirectory(const std::string& dir,
                               std::vector<std::string>& names) {
  names.clear();
  std::string pattern = (dir.empty() ? std::string(".") : dir) + "\\*";
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(Wide(pattern).c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return LastError();
  do {
    names.push_back(Narrow(found.cFileName));
  } while (FindNextFileW(h, &found));
  DWORD err = GetLastError();
  FindClose(h);
  return err == ERROR_NO_MORE_FILES ? 0 : static_cast<int>(err);
}

// Names have no case here, so the resolver keeps no listings and asks only
// whether a name is there and what it is.
static bool NativeStat(const std::string& path, bool, HostEntry& entry) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data)) {
    return false;
  }
  entry = HostEntry{};
  entry.mtime_ns =
      static_cast<int64_t>(
          (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
          data.ftLastWriteTime.dwLowDateTime) *
      100;
  entry.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return true;
}

bool HostTimeIsRacy(int64_t) { return true; }

static int NativeMayWrite(const std::string& path) {
  DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
  // A directory's read-only mark does not keep names from being made in it.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
      (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return ERROR_ACCESS_DENIED;
  }
  return 0;
}

static bool NativeIsDirectory(const std::string& path) {
  DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

static bool NativeSameDirectory(const std::string& a, const std::string& b) {
  // Windows names have no case: the two full paths are compared without it.
  auto key = [](std::string full) {
    while (full.size() > 3 && (full.back() == '\\' || full.back() == '/')) {
      full.pop_back();
    }
    for (char& c : full) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return full;
  };
  return key(HostAbsolutePath(a)) == key(HostAbsolutePath(b));
}

bool HostNamesHaveCase() { return false; }

bool HostCanName(std::string_view dos_name) {
  for (char c : dos_name) {
    if (static_cast<unsigned char>(c) < 32 || std::strchr("<>\"|?*", c)) {
      return false;
    }
  }
  return true;
}
const char* HostSeparators() { return "\\/:"; }
bool HostHasDrives() { return true; }

std::string HostAbsolutePath(const std::string& path) {
  std::wstring name = Wide(path.empty() ? std::string(".") : path);
  DWORD n = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  n = GetFullPathNameW(name.c_str(), n, full.data(), nullptr);
  full.resize(n);
  return Narrow(full);
}

static bool NativePathIsLocal(const std::string& path) {
  std::wstring name = Wide(HostAbsolutePath(path));
  if (name.rfind(L"\\\\", 0) == 0 || name.rfind(L"//", 0) == 0) {
    return false;  // a UNC path: \\server\share
  }
  std::wstring volume(MAX_PATH + 1, L'\0');
  if (!GetVolumePathNameW(name.c_str(), volume.data(),
                          static_cast<DWORD>(volume.size()))) {
    if (name.size() < 2 || name[1] != L':') return false;
    volume = name.substr(0, 2) + L"\\";
  }
  return GetDriveTypeW(volume.c_str()) != DRIVE_REMOTE;
}

std::string HostBootIdOfSystem() {
  // The boot's number, which the system counts up at every start; it does
  // not move within a boot, whatever the clock does.
  DWORD boot = 0, size = sizeof boot;
  if (RegGetValueW(HKEY_LOCAL_MACHINE,
                   L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\"
                   L"Memory Management\\PrefetchParameters",
                   L"BootId", RRF_RT_REG_DWORD, nullptr, &boot,
                   &size) == ERROR_SUCCESS) {
    return "boot-" + std::to_string(boot);
  }
  // Without it: the moment of the boot as the system keeps it, which a
  // change of the clock does not move either.
  typedef LONG(WINAPI * QueryInfo)(int, PVOID, ULONG, PULONG);
  struct TimeOfDay {
    LARGE_INTEGER BootTime, CurrentTime, TimeZoneBias;
    ULONG TimeZoneId, Reserved;
    ULONGLONG BootTimeBias, SleepTimeBias;
  } info{};
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  auto query = ntdll == nullptr
                   ? nullptr
                   : reinterpret_cast<QueryInfo>(reinterpret_cast<void*>(
                         GetProcAddress(ntdll, "NtQuerySystemInformation")));
  if (query != nullptr && query(3, &info, sizeof info, nullptr) >= 0 &&
      info.BootTime.QuadPart != 0) {
    return "boot-t" + std::to_string(info.BootTime.QuadPart);
  }
  // Last: the time now less the time since the boot, to the minute.
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER t;
  t.LowPart = now.dwLowDateTime;
  t.HighPart = now.dwHighDateTime;
  unsigned long long boot_ms = t.QuadPart / 10000 - GetTickCount64();
  return "boot-" + std::to_string(boot_ms / 60000);
}

// Windows gives a program no other user's rights and its users no links to
// guard against.
static void NativeEnterOwnerRights(const std::string&) {}
static void NativeLeaveOwnerRights() {}
static std::string NativeLinkTarget(const std::string& path) { return path; }
static void NativeTakeModeAndOwner(HostHandle, const std::string&) {}

// The host's own primitives, as the file layer reaches them.
const HostFileTable kHostNativeFiles = {
    NativeOpen,
    NativeReadAt,
    NativeWriteAt,
    NativeTruncate,
    NativeSync,
    NativeSize,
    NativeIsDirectoryHandle,
    NativeCheckHandle,
    NativeClose,
    NativeSyncFileSystem,
    NativeFileSystemOf,
    NativeRename,
    NativeRemove,
    NativeSyncDirectory,
    NativeListDirectory,
    NativeStat,
    NativeMayWrite,
    NativeIsDirectory,
    NativeSameDirectory,
    NativePathIsLocal,
    NativeEnterOwnerRights,
    NativeLeaveOwnerRights,
    NativeLinkTarget,
    NativeTakeModeAndOwner,
};
