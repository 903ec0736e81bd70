// The warning list as text.
#include "editor/warn_list_listing.h"

#include <algorithm>
#include <vector>

#include "editor/visible_range.h"
#include "lib/config_lines.h"
#include "lib/console.h"
#include "lib/stopped_night.h"
#include "lib/unreadable_file.h"
#include "lib/warn_entry.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/problem_lines.h"
#include "platform/program.h"
#include "platform/terminal.h"

namespace {

// The column order has to match the fields AppendLine writes. Both listings start from this text,
// so a list without entries still gives its header.
constexpr const char* kHeader =
    "Index\tName\tRealName\tDaysLeft\tTriedDragon\tGraceGiven\t"
    "LastDayStamp\tShown\n";

// Entries read and written at a time: 256 of 518 bytes.
constexpr long kBlockEntries = 256;

// CP437 is one byte per character, so the text converts byte by byte. The cast keeps bytes above
// 127 from arriving as negative values where char is signed.
std::string Utf8(const std::string& cp437) {
  std::string text;
  for (char c : cp437) text += Cp437ToUtf8(static_cast<uint8_t>(c));
  return text;
}

// bytes must have a whole entry of kWarnEntrySize behind it, since the copy checks no length.
// index is the place in the whole list, not in a block. With plain, CodeText works on the stored
// CP437 text, before the change to UTF-8.
void AppendLine(std::string& out, long index, const uint8_t* bytes,
                bool plain) {
  WarnEntry entry;
  std::copy_n(bytes, kWarnEntrySize, entry.Bytes.begin());
  const auto& b = entry.Bytes;
  auto name = [&](const std::string& text) {
    return Utf8(plain ? CodeText(text) : text);
  };
  out += std::to_string(index) + "\t" + name(GetText(b, kWarnName)) + "\t" +
         name(GetText(b, kWarnRealName)) + "\t" +
         std::to_string(GetInt16(b, kDaysLeft)) + "\t" +
         std::to_string(GetInt8(b, kTriedDragon)) + "\t" +
         std::to_string(GetInt8(b, kGraceGiven)) + "\t" +
         std::to_string(GetInt16(b, kLastDayStamp)) + "\t" +
         (IsHiddenEntry(entry) ? "no" : "yes") + "\n";
}

}  // namespace

std::string WarnListListing(const std::string& list_bytes, bool plain) {
  std::string out = kHeader;
  // The division drops a trailing fragment: 1100 bytes of 518-byte entries give 2 lines, and the
  // last 64 bytes give none.
  long count = static_cast<long>(list_bytes.size() / kWarnEntrySize);
  for (long i = 0; i < count; ++i) {
    AppendLine(out, i,
               reinterpret_cast<const uint8_t*>(list_bytes.data()) +
                   i * kWarnEntrySize,
               plain);
  }
  return out;
}

int ListWarnList(bool plain) {
  // Standard output is the listing's: problems go to standard error only.
  if (!ConfigReadableForListing("start vgledit --list in the Vigilorn "
                                "directory (or name it with -C)")) {
    return 1;
  }
  if (StoppedNightWaits()) {
    // A stopped nightly run's entries are shown as its finishing will leave
    // them; for that (rare) listing the list is read whole.
    std::string bytes;
    // A missing list is no failure here: the journal is still laid over bytes, and the header at
    // least is written.
    int error = FileReadAll(kWarnFileName, bytes);
    if (error != 0 && error != kDosFileNotFound && error != kDosPathNotFound) {
      TellProblem(AbsoluteHostPath(kWarnFileName) +
                  " cannot be read: " + LastHostErrorText() + " (DOS error " +
                  std::to_string(error) + ")");
      return 1;
    }
    LayPendingJournalOverList(bytes);
    return WriteStandardOutput(WarnListListing(bytes, plain)) ? 0 : 1;
  }
  RecordFile file;
  int error =
      RecOpen(file, kWarnFileName, kWarnEntrySize, RecordMode::kReadOnly);
  if (error == kDosFileNotFound) {
    // Before the first night, or after the last entry was deleted.
    return WriteStandardOutput(kHeader) ? 0 : 1;
  }
  // A list too long for the programs is refused, as the editor refuses it.
  int64_t entries = 0;
  // From here on error keeps the first failure: later steps are skipped, and the report and the
  // close at the end serve them all.
  if (error == 0) error = RecCount(file, entries, nullptr);
  if (error == 0 && entries > kMaxWarnEntries) {
    RecClose(file);
    TellProblem(WarnListTooLong(entries));
    return 1;
  }
  std::vector<uint8_t> block(static_cast<size_t>(kBlockEntries) *
                             kWarnEntrySize);
  std::string out = kHeader;
  bool written = true;
  // A block that is not full ends the list: 600 entries are read as 256, 256 and 88. With exactly
  // 512, a third read gets 0 and ends it. An empty list passes through once too, which writes the
  // header already in out.
  for (long index = 0; error == 0 && written;) {
    int64_t got = 0;
    error = RecReadBlock(file, index, kBlockEntries, block.data(), got);
    if (error != 0) break;
    for (long i = 0; i < got; ++i) {
      AppendLine(out, index + i, block.data() + i * kWarnEntrySize, plain);
    }
    written = WriteStandardOutput(out);
    // Without this the header and earlier entries would be written again with the next block, and
    // out would grow with the list.
    out.clear();
    if (got < kBlockEntries) break;
    index += got;
  }
  if (error != 0) {
    TellProblem(AbsoluteHostPath(kWarnFileName) +
                " cannot be read: " + LastHostErrorText() + " (DOS error " +
                std::to_string(error) + ")");
  }
  // A failed open also comes this way, hence the question whether the file is open.
  if (RecIsOpen(file)) RecClose(file);
  return error == 0 && written ? 0 : 1;
}
