// DOS-style files, the portable part: reading lines of a text file held in
// memory, the buffered output of text files, where an append goes, record
// positions, and the dry run's switch. What touches the host is in
// files_<host>.cpp.
#include "platform/files.h"

#include <algorithm>
#include <cstring>

#include "platform/errors.h"
#include "platform/files_host.h"

namespace {
bool dry_run = false;
}  // namespace

void SetFilesDryRun(bool on) { dry_run = on; }
bool FilesDryRun() { return dry_run; }

std::string ReplaceTempBeside(const std::string& path, const char* separators) {
  size_t slash = path.find_last_of(separators);
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return dir + "." + base + ".tmp";
}

void ForgetTextFile(TextFile& file) {
  file.handle = -1;
  file.buffer.clear();
  file.pos = 0;
  file.at_eof = true;
}

void PlanAppend(TextFile& file, const uint8_t* tail, size_t size,
                long long from) {
  if (size == 0) return;  // an end that cannot be read is left as it is
  file.tail.assign(reinterpret_cast<const char*>(tail), size);
  size_t search_from = size > 128 ? size - 128 : 0;
  const void* z = std::memchr(tail + search_from, kCtrlZ, size - search_from);
  size_t end = z != nullptr
                   ? static_cast<size_t>(static_cast<const uint8_t*>(z) - tail)
                   : size;
  if (z != nullptr) {
    file.cut_at = from + static_cast<long long>(end);
    file.cut_tail.assign(reinterpret_cast<const char*>(tail) + end, size - end);
  }
  // A last line that ends in a CR alone (its LF lost) reads as if the CR
  // were its end; it gets the LF, so the CR does not join the line.
  if (end > 0 && tail[end - 1] != '\n') {
    file.buffer = tail[end - 1] == '\r' ? "\n" : "\r\n";
    file.completion = file.buffer.size();
  }
}

int TextReadLine(TextFile& file, std::string& line) {
  line.clear();
  if (file.handle < 0) return kDosFileNotOpen;
  if (file.mode != TextMode::kRead) return kDosNotOpenForInput;
  const std::string& b = file.buffer;
  if (file.pos >= b.size()) {
    file.at_eof = true;
    return kDosOk;
  }
  size_t nl = b.find('\n', file.pos);
  size_t end = nl == std::string::npos ? b.size() : nl;
  size_t next = nl == std::string::npos ? b.size() : nl + 1;
  if (end > file.pos && b[end - 1] == '\r') end--;
  line.assign(b, file.pos, std::min(end - file.pos, kMaxLine));
  file.pos = next;
  file.at_eof = file.pos >= b.size();
  return kDosOk;
}

bool TextEof(TextFile& file) {
  if (file.handle < 0 || file.mode != TextMode::kRead) return true;
  return file.at_eof || file.pos >= file.buffer.size();
}

void TextOpenMemory(TextFile& file) {
  file = TextFile{};
  file.mode = TextMode::kCreate;
  file.memory = true;
}

int TextWrite(TextFile& file, std::string_view text) {
  if (file.memory) {
    file.buffer.append(text);
    return kDosOk;
  }
  if (file.handle < 0) return kDosFileNotOpen;
  if (file.mode == TextMode::kRead) return kDosNotOpenForOutput;
  // The lines reach the disk later; make sure at the first of them that
  // the handle can take them.
  if (!file.handle_checked) {
    if (int rc = CheckTextHandle(file)) return rc;
    file.handle_checked = true;
  }
  file.buffer.append(text);
  if (!text.empty()) file.completion = 0;
  if (file.buffer.size() >= kTextFlushAt) return FlushText(file);
  return kDosOk;
}

int TextWriteLine(TextFile& file, std::string_view text) {
  int rc = TextWrite(file, text);
  if (rc != kDosOk) return rc;
  return TextWrite(file, "\r\n");
}

int TextFlush(TextFile& file) {
  if (file.handle < 0) return kDosFileNotOpen;
  if (file.mode == TextMode::kRead) return kDosNotOpenForOutput;
  return FlushText(file);
}

int FileAppendReplacing(std::string_view dos_name, std::string_view text) {
  std::string contents;
  int rc = FileReadAll(dos_name, contents);
  if (rc == kDosFileNotFound) {
    contents.clear();
  } else if (rc != kDosOk) {
    return rc;
  }
  // Where a text append would write, as PrepareAppend finds it.
  size_t search_from = contents.size() > 128 ? contents.size() - 128 : 0;
  size_t z = contents.find(kCtrlZ, search_from);
  if (z != std::string::npos) contents.resize(z);
  if (!contents.empty() && contents.back() != '\n') {
    contents += contents.back() == '\r' ? "\n" : "\r\n";
  }
  contents.append(text);
  return FileReplace(dos_name, contents);
}

bool HostFileReadable(std::string_view dos_name) {
  return FileProbe(dos_name) == kDosOk;
}

int FileReadAt(std::string_view dos_name, long long offset, size_t size,
               std::string& bytes) {
  bytes.clear();
  RecordFile file;
  int rc = RecOpen(file, dos_name, 1, RecordMode::kReadOnly);
  if (rc != kDosOk) return rc;
  bytes.resize(size);
  int64_t got = 0;
  rc = RecReadBlock(file, offset, static_cast<int64_t>(size),
                    reinterpret_cast<uint8_t*>(bytes.data()), got);
  RecClose(file);
  bytes.resize(rc == kDosOk ? static_cast<size_t>(got) : 0);
  return rc;
}

int TextFileTail(std::string_view dos_name, long long& size,
                 std::string& tail) {
  size = 0;
  tail.clear();
  RecordFile file;
  int rc = RecOpen(file, dos_name, 1, RecordMode::kReadOnly);
  if (rc == kDosFileNotFound) return kDosOk;
  if (rc != kDosOk) return rc;
  int64_t records = 0;
  rc = RecCount(file, records, nullptr);
  if (rc == kDosOk) {
    size = records;
    int64_t from =
        std::max<int64_t>(0, records - static_cast<int64_t>(kTextTailBytes));
    tail.resize(static_cast<size_t>(records - from));
    int64_t got = 0;
    rc = RecReadBlock(file, from, records - from,
                      reinterpret_cast<uint8_t*>(tail.data()), got);
    if (rc == kDosOk && got != records - from) rc = kDosDiskRead;
  }
  RecClose(file);
  if (rc != kDosOk) {
    size = 0;
    tail.clear();
  }
  return rc;
}

void TextAppendPlan(long long size, const std::string& tail,
                    long long& write_at, std::string& prefix) {
  TextFile file;
  PlanAppend(file, reinterpret_cast<const uint8_t*>(tail.data()), tail.size(),
             size - static_cast<long long>(tail.size()));
  write_at = file.cut_at >= 0 ? file.cut_at : size;
  prefix = file.buffer;
}
