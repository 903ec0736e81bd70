// Files with DOS-style names. A backslash is a directory separator; an
// existing file or directory is found whatever the case of each part of its
// name; a new file gets the name as spelled.
//
// A name is first looked at as spelled (one stat); only a name that is not
// there is searched for. The search reads the directory once and keeps its
// listing for the rest of the program; a listing is believed only while its
// directory keeps the modification time it had when it was read, and the
// program's own changes (files it makes, renames and removes) are put into
// it as they happen. So a name that another program makes in the meantime
// (LORD writing mail5.dat) is found with its real case, and no second file
// that differs from it only in case is ever made. In a directory with a
// listing, one stat of the directory answers for every name in it. Every call
// returns a DOS error number (0 for success) and keeps the host's errno for
// LastHostErrorText().
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The host path for a DOS-style name: backslashes become '/', and each part
// that exists under another case is replaced by its real spelling.
std::string ResolvePath(std::string_view dos_name);

// How many times a directory was read for a search so far (for tests and
// measurements).
long DirectoryScans();

// Whether the host's names tell case apart (POSIX hosts; Windows does not):
// a DOS name is then searched for whatever its case, and the settings keep
// a host path (one that starts with "/") as typed. The host part answers
// it (files_<host>.cpp).
bool HostNamesHaveCase();

// The same, made absolute from the current directory: how messages name a
// file.
std::string AbsoluteHostPath(std::string_view dos_name);

// True when dos_name begins with a DOS drive letter ("C:\DOORS\LORD") that
// names nothing on this host: no drives here, and no directory "C:" either.
bool DriveLetterMeansNothing(std::string_view dos_name);

// Whether every byte of dos_name can stand in a name on this host: no NUL
// anywhere, and on Windows none of the control characters and < > " | ? *
// either. A name that cannot be used names no file (the file layer finds
// nothing under it, never the name cut short); a program that reads such a
// path from its settings refuses it there.
bool HostCanName(std::string_view dos_name);

// What a directory the sysop named is: not there (or not a directory), the
// current directory, or another one.
enum class DirectoryIs { kMissing, kCurrent, kOther };
DirectoryIs WhereDirectoryIs(std::string_view dos_name);

// The test the programs make before they touch a file: 0 when the file can
// be opened for reading; 2 or 3 when it (or a directory on the way) is
// missing; otherwise the DOS error of the open (5 for a directory), with
// the host's reason in LastHostErrorText(). FileExists (lib/) is its yes or
// no.
int FileProbe(std::string_view dos_name);

// 0 when a write to that file, or a new file of that name, could be made;
// else the DOS error a write would meet: a file or directory the user may
// not write (5), a missing directory (3). Nothing is created or changed:
// what a dry run asks of each file a real run would write.
int FileCheckWritable(std::string_view dos_name);
// The same for FileReplace, which writes the new file beside the old one:
// the file, when there, and its directory must both take a write.
int FileCheckReplaceable(std::string_view dos_name);

// ---- Text files: lines end in CR LF when written; reading accepts CR LF, a
// lone LF, a last line without an end, and Ctrl-Z (26) as end of file. A line
// read is cut to 255 characters and the rest of the line is skipped.

enum class TextMode { kRead, kCreate, kAppend };

struct TextFile {
  std::intptr_t handle = -1;  // the host's, opaque; -1 when closed
  std::string path;           // host path
  TextMode mode = TextMode::kRead;
  std::string buffer;   // reading: the whole text up to its end or a
                        // Ctrl-Z, loaded at open; writing: pending output
  size_t pos = 0;       // reading: the position in buffer
  bool at_eof = false;  // no more input in the file (or Ctrl-Z seen)
  // Appending: the file's length as written so far, and where a Ctrl-Z
  // that the first output replaces lies (-1: none) with the bytes from it
  // on, so a failed append can be taken back.
  long long length = 0;
  long long cut_at = -1;
  std::string cut_tail;
  bool memory = false;  // TextOpenMemory: output stays in buffer
  // Appending: the bytes at the start of buffer that only end an unended
  // last line; they are written only before text, so an append that gets
  // no text leaves the file as it was.
  size_t completion = 0;
  std::string tail;  // appending: the file's last bytes at the open (at
                     // most kTextTailBytes), as TextFileTail gives them
  bool handle_checked = false;  // writing: the handle was seen to be good
};

// Whether the file is open.
inline bool TextIsOpen(const TextFile& file) { return file.handle != -1; }

// kCreate replaces any existing file; kAppend creates it when missing.
int TextOpen(TextFile& file, std::string_view dos_name, TextMode mode);
// A text file that is no file: what is written to it collects in
// file.buffer, for text that is made now and written later.
void TextOpenMemory(TextFile& file);
// Reads one line (without its end) into line. At end of file gives "" and 0.
int TextReadLine(TextFile& file, std::string& line);
// True when no further line can be read.
bool TextEof(TextFile& file);
// A write that fails takes back what it had appended: the file is as
// before it (its Ctrl-Z included).
int TextWrite(TextFile& file, std::string_view text);
int TextWriteLine(TextFile& file, std::string_view text);  // text + CR LF
// Sends pending output to the file now (it otherwise waits for the close).
int TextFlush(TextFile& file);
// Writes pending output and closes. Safe on a closed file (returns 0).
int TextClose(TextFile& file);
// For a file open to append that others may have written since: looks at
// its end again, as opening it does (its length, a Ctrl-Z to cut, an
// unended last line to complete), so the next output goes by the end as
// it is now. Pending output is sent first.
int TextAppendAgain(TextFile& file);

// ---- Files of fixed-size records.

enum class RecordMode { kReadWrite, kCreate, kReadOnly };

struct RecordFile {
  std::intptr_t handle = -1;  // the host's, opaque; -1 when closed
  std::string path;           // host path
  int record_size = 0;
  int64_t position = 0;  // byte position (64-bit on every host)
  bool created = false;  // made by this open: the first sync syncs its
                         // directory too
};

inline bool RecIsOpen(const RecordFile& file) { return file.handle != -1; }

// kCreate makes an empty file (replacing any); kReadWrite opens an existing
// one for reading and writing at position 0.
int RecOpen(RecordFile& file, std::string_view dos_name, int record_size,
            RecordMode mode);
int RecSeek(RecordFile& file, int64_t index);
// Reads one record at the position; a short read is error 100.
int RecRead(RecordFile& file, uint8_t* record);
// Writes one record at the position. A write that fails is undone: the old
// bytes go back and a file it lengthened is cut back.
int RecWrite(RecordFile& file, const uint8_t* record);
// RecWrite over bytes the caller knows to be there (old_size of them, fewer
// than a record where the file ends inside it), so they need not be read
// first. Only for a file that nothing else writes meanwhile.
int RecWriteOver(RecordFile& file, const uint8_t* record, const uint8_t* old,
                 size_t old_size);
// Writes size bytes at offset inside record index, over old (the bytes the
// caller read there), leaving the rest of the record as it is on disk; a
// write that fails is undone.
int RecWriteField(RecordFile& file, int64_t index, int offset,
                  const uint8_t* bytes, const uint8_t* old, size_t size);
// Writes size bytes at the position, as they are (for a journal whose torn
// end its reader recognises).
int RecWriteBytes(RecordFile& file, const uint8_t* bytes, size_t size);
// Makes what was written reach the disk (fsync).
int RecSync(RecordFile& file);
// Whole records in the file, and the bytes of a trailing fragment.
int RecCount(RecordFile& file, int64_t& records, int64_t* fragment_bytes);
// Reads up to count whole records from record index on into records (room
// for count of them); got is how many whole records there were. For scans
// that go through a file a block at a time.
int RecReadBlock(RecordFile& file, int64_t index, int64_t count,
                 uint8_t* records, int64_t& got);
// Reads the whole file from byte 0 in one go (for one-pass scans).
int RecReadAll(RecordFile& file, std::vector<uint8_t>& bytes);
// Cuts the file at the current position.
int RecTruncate(RecordFile& file);
int RecClose(RecordFile& file);

// ---- Whole files. Each change reaches the disk before the call returns,
// the directory's entry included; a failure to sync is an error.

int FileDelete(std::string_view dos_name);
int FileRename(std::string_view from_dos_name, std::string_view to_dos_name);
// Atomic replace: writes contents to a temporary file in the same directory
// (".NAME.tmp"), flushes it to disk, and renames it over dos_name. A file the
// user may not write is refused (5), not replaced; the temporary never
// outlives a failure.
int FileReplace(std::string_view dos_name, std::string_view contents);
// Appends text as a text append would (over a Ctrl-Z near the end, after
// ending an unended last line), but through FileReplace: the file holds all
// of it or none of it. A missing file is made.
int FileAppendReplacing(std::string_view dos_name, std::string_view text);
// Removes the temporary of FileReplace for dos_name that a killed program
// left behind, if there is one.
int FileClearReplaceTemp(std::string_view dos_name);
// Renames from over to, replacing to in one step (rename(2)); a to that
// the user may not write is refused (5).
int FileRenameOver(std::string_view from_dos_name,
                   std::string_view to_dos_name);
// Reads a whole file's bytes.
int FileReadAll(std::string_view dos_name, std::string& contents);
// Reads up to size bytes from offset on (fewer where the file ends).
int FileReadAt(std::string_view dos_name, long long offset, size_t size,
               std::string& bytes);

// ---- Appends decided ahead of time. An append looks only at the file's size
// and its last kTextTailBytes bytes (a Ctrl-Z there, an unended last line),
// so that much tells where a later append will write and what it puts first.
constexpr size_t kTextTailBytes = 129;
// The file's size and last bytes; a missing file reads as empty.
int TextFileTail(std::string_view dos_name, long long& size, std::string& tail);
// Where an append to a file of size bytes that ends in tail writes
// (write_at), and the line end it puts before any text (prefix); an append
// of no text writes nothing.
void TextAppendPlan(long long size, const std::string& tail,
                    long long& write_at, std::string& prefix);

// Makes everything written to the files reach the disk: on Linux one
// syncfs of each file system they lie on, elsewhere each file synced.
int SyncFilesWritten(const std::vector<std::string>& dos_names);

// Whether the file lies on a file system of the machine's own disks (see
// HostPathIsLocal); what was written to one that is not may be lost by its
// server without a reboot here. Test builds take the kind from VGL_FS_KIND.
bool FileIsOnLocalDisk(std::string_view dos_name);

// Names the host's current boot, so a program can tell whether the machine
// was restarted (a power cut) since a file was written; "" when unknown.
// The host's own (HostBootIdOfSystem), or in test builds VGL_BOOT_ID.
std::string CurrentBootId();
