// Inside platform/: what the portable part of the file layer (files.cpp)
// needs of the host's part (files_<host>.cpp), and what both share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files.h"

constexpr size_t kMaxLine = 255;            // a line read is cut here
constexpr size_t kTextFlushAt = 64 * 1024;  // pending output sent at once
constexpr char kCtrlZ = 26;                 // a DOS text file's end

// Whether record index's byte offset fits a 64-bit offset, and count
// records fit one read into memory (a 32-bit size_t holds less than 4 GiB).
inline bool RecordIndexFits(const RecordFile& file, int64_t index) {
  return file.record_size <= 0 || index <= INT64_MAX / file.record_size;
}
inline bool RecordBlockFits(const RecordFile& file, int64_t count) {
  return file.record_size <= 0 ||
         static_cast<uint64_t>(count) <= SIZE_MAX / file.record_size;
}

// Sends a text file's pending output. An append that fails is taken back.
int FlushText(TextFile& file);

// The temporary that FileReplace writes beside path: ".NAME.tmp" in the
// same directory, path's directory ending at the last of separators.
std::string ReplaceTempBeside(const std::string& path, const char* separators);

// Marks a closed text file closed and drops what it held.
void ForgetTextFile(TextFile& file);

// 0 when the handle of a file open for writing can take output, checked
// once, at its first output.
int CheckTextHandle(TextFile& file);

// An append to a file that ends in the size bytes of tail (the file's last
// 129 bytes or fewer, from offset from on): where its output goes (over a
// Ctrl-Z in the last 128 bytes, as DOS's Append did: file.cut_at and
// file.cut_tail) and what goes before it (a line end for an unended last
// line: file.buffer).
void PlanAppend(TextFile& file, const uint8_t* tail, size_t size,
                long long from);
