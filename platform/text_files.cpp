// DOS text files, written once for every host on files_io.h: lines read
// from a text held in memory, output buffered and sent in one write, an
// append that goes over a Ctrl-Z and ends an unended last line, and is
// taken back when it fails.
#include <algorithm>
#include <cstring>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/files_io.h"

using namespace fileio;

constexpr size_t kMaxLine = 255;            // a line read is cut here
constexpr size_t kTextFlushAt = 64 * 1024;  // pending output sent at once
constexpr char kCtrlZ = 26;                 // a DOS text file's end

// An append to a file that ends in the size bytes of tail (the file's last
// 129 bytes or fewer, from offset from on): where its output goes (over a
// Ctrl-Z in the last 128 bytes, as DOS's Append did: file.cut_at and
// file.cut_tail) and what goes before it (a line end for an unended last
// line: file.buffer).
static void PlanAppend(TextFile& file, const uint8_t* tail, size_t size,
                       long long from);

namespace {

void ForgetTextFile(TextFile& file) {
  file.handle = kNoHandle;
  file.buffer.clear();
  file.pos = 0;
  file.at_eof = true;
}

// Readies a file just opened for appending. A DOS text file may end in
// Ctrl-Z, and text appended behind it would be invisible to every reader,
// so new text goes where the Ctrl-Z was, as DOS's Append did when the last
// 128 bytes held one; the cut waits for the first output, so a file that
// gets none stays as it was. And appended lines must not be glued onto a
// last line that has no line end (a setting, a sysop's command, a line of
// news).
int PrepareAppend(TextFile& file, HostHandle handle, bool readable, bool made) {
  if (made) return kDosOk;  // new and empty
  int64_t size = 0;
  HostHandle reader = readable ? handle : kNoHandle;
  if (!readable) {
    if (Open(file.path, kHostRead, reader) != 0) reader = kNoHandle;
  }
  int err = HostSize(handle, size);
  if (err != 0) {
    if (reader != kNoHandle && reader != handle) HostClose(reader);
    return Failure(err, HostOp::kOpen);
  }
  file.length = static_cast<long long>(size);
  // The last 128 bytes and the one before them.
  uint8_t tail[kTextTailBytes];
  int64_t from = size > 129 ? size - 129 : 0;
  size_t got = 0;
  // A file that may only be written is appended to as it ends; one whose
  // end fails to read is not: its state is not known.
  err = size > 0 && reader != kNoHandle
            ? ReadAt(reader, tail, sizeof tail, from, got)
            : 0;
  if (reader != kNoHandle && reader != handle) HostClose(reader);
  if (err != 0) return Failure(err, HostOp::kRead);
  PlanAppend(file, tail, got, from);
  return kDosOk;
}

// Sends a text file's pending output. An append that fails is taken back:
// the file is cut to its length before it (and a Ctrl-Z cut for it put
// back), so no half line stays in a file that LORD or the sysop reads.
int FlushText(TextFile& file) {
  if (file.buffer.empty()) return kDosOk;
  if (file.completion == file.buffer.size()) {
    // No text came: the file stays as it was.
    file.buffer.clear();
    return kDosOk;
  }
  HostHandle h = file.handle;
  long long before = file.length;
  int err = 0;
  if (file.cut_at >= 0) {
    err = Truncate(h, file.path, file.cut_at);
    if (err == 0) file.length = file.cut_at;
  }
  if (err == 0) {
    err = WriteAt(h, file.path, file.buffer.data(), file.buffer.size(), -1);
  }
  if (err == 0) {
    if (file.mode == TextMode::kAppend) {
      // The file's last bytes now, for the next look at its end.
      if (file.cut_at >= 0) {
        file.tail.resize(file.tail.size() -
                         std::min(file.tail.size(),
                                  static_cast<size_t>(before - file.cut_at)));
      }
      file.tail += file.buffer;
      if (file.tail.size() > kTextTailBytes) {
        file.tail.erase(0, file.tail.size() - kTextTailBytes);
      }
    }
    file.length += static_cast<long long>(file.buffer.size());
    file.cut_at = -1;
    file.cut_tail.clear();
  } else if (file.mode == TextMode::kAppend) {
    long long back = file.cut_at >= 0 ? file.cut_at : before;
    if (Truncate(h, file.path, back) == 0 && file.cut_at >= 0) {
      WriteAt(h, file.path, file.cut_tail.data(), file.cut_tail.size(), -1);
    }
    file.length = before;
  }
  file.buffer.clear();
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

// 0 when the handle of a file open for writing can take output, checked
// once, at its first output.
int CheckTextHandle(TextFile& file) {
  int err = HostCheckHandle(file.handle);
  return err == 0 ? kDosOk : Failure(err, HostOp::kWrite);
}

}  // namespace

static void PlanAppend(TextFile& file, const uint8_t* tail, size_t size,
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
  if (file.handle == kNoHandle) return kDosFileNotOpen;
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
  if (file.handle == kNoHandle || file.mode != TextMode::kRead) return true;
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
  if (file.handle == kNoHandle) return kDosFileNotOpen;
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
  if (file.handle == kNoHandle) return kDosFileNotOpen;
  if (file.mode == TextMode::kRead) return kDosNotOpenForOutput;
  return FlushText(file);
}

// ---- Text files.

int TextOpen(TextFile& file, std::string_view dos_name, TextMode mode) {
  file = TextFile{};
  DosName r = ResolveDosName(dos_name);
  OwnerRights as_owner(r.path);
  file.path = r.path;
  file.mode = mode;
  HostHandle h = kNoHandle;
  int err = 0;
  bool made = false;
  // Appending opens for reading too where it may, so the end of the file
  // is read through the same handle.
  bool readable = mode != TextMode::kCreate;
  if (mode == TextMode::kRead) {
    err = Open(file.path, kHostRead, h);
  } else if (mode == TextMode::kCreate) {
    err = OpenForWriting(r, kHostWrite | kHostCreate | kHostTruncate, made, h);
  } else {
    unsigned append = kHostWrite | kHostCreate | kHostAppend;
    err = OpenForWriting(r, append | kHostRead, made, h);
    if (HostErrorIsAccess(err)) {
      readable = false;
      err = OpenForWriting(r, append, made, h);
    }
  }
  if (err != 0) return OpenFailure(err, file.path);
  if (mode == TextMode::kRead) {
    if (int rc = RefuseDirectory(h)) return rc;
    // Text files here are small: read the whole file now.
    int rc = ReadWhole(h, file.buffer);
    if (rc != kDosOk) {
      HostClose(h);
      file.buffer.clear();
      return rc;
    }
    size_t z = file.buffer.find(kCtrlZ);
    if (z != std::string::npos) file.buffer.resize(z);
    file.at_eof = file.buffer.empty();
  } else if (mode == TextMode::kAppend) {
    int rc = PrepareAppend(file, h, readable, made);
    if (rc != kDosOk) {
      Close(h);
      return rc;
    }
  }
  file.handle = h;
  return kDosOk;
}

int TextClose(TextFile& file) {
  if (file.handle == kNoHandle) return kDosOk;
  int rc = kDosOk;
  if (file.mode != TextMode::kRead) rc = FlushText(file);
  int err = Close(file.handle);
  if (err != 0 && rc == kDosOk && file.mode != TextMode::kRead) {
    rc = Failure(err, HostOp::kWrite);
  }
  ForgetTextFile(file);
  return rc;
}

int TextAppendAgain(TextFile& file) {
  if (file.handle == kNoHandle || file.mode != TextMode::kAppend) {
    return kDosFileNotOpen;
  }
  if (int rc = FlushText(file)) return rc;
  file.buffer.clear();
  file.completion = 0;
  file.cut_at = -1;
  file.cut_tail.clear();
  // A file of the length this handle left it at holds what it wrote: its
  // end is known without reading it.
  int64_t size = 0;
  if (int err = HostSize(file.handle, size)) return Failure(err, HostOp::kOpen);
  if (size == file.length &&
      (file.tail.size() == kTextTailBytes ||
       static_cast<long long>(file.tail.size()) == size)) {
    std::string tail = std::move(file.tail);
    PlanAppend(file, reinterpret_cast<const uint8_t*>(tail.data()), tail.size(),
               size - static_cast<long long>(tail.size()));
    if (tail.empty()) file.tail.clear();
    return kDosOk;
  }
  file.tail.clear();
  return PrepareAppend(file, file.handle, true, false);
}

int FileAppendReplacing(std::string_view dos_name, std::string_view text) {
  std::string contents;
  int rc = FileReadAll(dos_name, contents);
  if (rc == kDosFileNotFound) {
    contents.clear();
  } else if (rc != kDosOk) {
    return rc;
  }
  // Where a text append would write, and what it would put first.
  TextFile plan;
  size_t from =
      contents.size() > kTextTailBytes ? contents.size() - kTextTailBytes : 0;
  PlanAppend(plan, reinterpret_cast<const uint8_t*>(contents.data()) + from,
             contents.size() - from, static_cast<long long>(from));
  if (plan.cut_at >= 0) contents.resize(static_cast<size_t>(plan.cut_at));
  contents += plan.buffer;
  contents.append(text);
  return FileReplace(dos_name, contents);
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
