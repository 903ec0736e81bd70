// The fault points of the programs a sysop runs: every call goes through.
#include "platform/test_hooks.h"

int FaultPoint(FaultOp, size_t*) { return 0; }

int LockWaitSeconds() { return 60; }

void NoteFileChange(const std::string&) {}
void NoteFileSynced(const std::string&) {}
void NoteAllSynced() {}
const char* TestBootId() { return nullptr; }
const char* TestFileSystemKind(const std::string&) { return nullptr; }
