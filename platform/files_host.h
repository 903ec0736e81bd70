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
