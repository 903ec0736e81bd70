// The seam through which tests reach into the file layer: every host call
// that changes a file (and every read and open, for tests that ask for
// them) passes a fault point first, so a test build can make the K-th one
// fail, come up short or stop the program there, as SQLite's test VFS
// does. The points sit once for every host, at each host primitive as the
// portable file layer calls it. The programs a sysop runs link
// no_test_hooks.cpp, where every point lets the call through; test builds
// link test_hooks.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class FaultOp { kWrite, kSync, kRename, kTruncate, kRemove, kRead, kOpen };

// Called right before the host call on the file at host path ("" for a
// read: the file is open). Returns 0 to go on, or the errno the call must
// fail with. For a write, *size may come back smaller (a short write: that
// much is written, then the call fails with the errno).
int FaultPoint(FaultOp op, const std::string& path, size_t* size);

// The power cut of test builds: the file layer tells of each write (offset
// -1: at the file's end) and truncate of the file at host path before it is
// made, of each sync after it, and of each rename and removal once done, so
// the writes since a file's last sync can be lost at a chosen point, all of
// them or some.
void NoteFileWrite(const std::string& path, const void* data, size_t size,
                   int64_t offset);
void NoteFileTruncate(const std::string& path, int64_t length);
void NoteFileSynced(const std::string& path);
void NoteAllSynced();  // a whole file system was synced
void NoteFileRenamed(const std::string& from, const std::string& to);
void NoteFileRemoved(const std::string& path);

// Test builds: the boot the tests say the machine is in (VGL_BOOT_ID), or
// nullptr for the host's own.
const char* TestBootId();

// Test builds: the kind of file system the tests say path lies on
// (VGL_FS_KIND: "local" or "network" for every path, or
// "network:DIR" for the paths under the host directory DIR), or nullptr for
// the host's own answer.
const char* TestFileSystemKind(const std::string& path);

// How long the nightly run waits for another program's lock, in seconds.
int LockWaitSeconds();

// Test builds only: rereads the environment and counts from zero again.
void FaultsReset();

// ---- A program run inside the test's own process (tests/fault_support's
// RunInProcess), on the in-memory host.

// What a kill or a power cut throws in place of ending the process, once
// a test has asked for it (StopInProcess): RunToEnd lets it pass, as a
// kill passes every handler.
struct FaultStop {};
// Test builds: with at_stop given, a kill or a power cut at a fault point
// calls at_stop (which stops every file from changing from then on, as
// nothing of a killed process reaches its files; power_cut after the cut's
// writes are lost) and throws FaultStop; nullptr ends the process again,
// as in the fault builds of the programs.
void StopInProcess(void (*at_stop)(bool power_cut));
// Test builds: what the end of a process does in them (LORD's writes due
// after the last change, VGL_FAULT_COUNT), for a run that ended without a
// stop; the exit handler does it otherwise. Once a run.
void FaultsEndRun();
// Test builds: what a new process starts with, before a program runs again
// in the test's own process: no DOS names known, nothing of the console's
// waiting, no problem lines waiting, no work in hand, no host error, no
// failed write of an answer, no directory that could not be read, the
// generator unseeded, the fault plan read again from the environment.
void StartAsNewProcess();
