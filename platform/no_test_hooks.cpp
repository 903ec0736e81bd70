// The fault points of the programs a sysop runs: every call goes through.
#include "platform/test_hooks.h"

int FaultPoint(FaultOp, const std::string&, size_t*) { return 0; }

int LockWaitSeconds() { return 60; }

void NoteFileWrite(const std::string&, const void*, size_t, int64_t) {}
void NoteFileTruncate(const std::string&, int64_t) {}
void NoteFileSynced(const std::string&) {}
void NoteAllSynced() {}
void NoteFileRenamed(const std::string&, const std::string&) {}
void NoteFileRemoved(const std::string&) {}
const char* TestBootId() { return nullptr; }
const char* TestFileSystemKind(const std::string&) { return nullptr; }
