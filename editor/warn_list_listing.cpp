// The warning list as text.
#include "editor/warn_list_listing.h"

#include <algorithm>
#include <cstdio>

#include "editor/visible_range.h"
#include "lib/night_journal.h"
#include "lib/warn_entry.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/problems.h"
#include "platform/terminal.h"

namespace {

std::string Utf8(const std::string& cp437) {
  std::string text;
  for (char c : cp437) text += Cp437ToUtf8(static_cast<uint8_t>(c));
  return text;
}

}  // namespace

std::string WarnListListing(const std::string& list_bytes) {
  std::string out =
      "Index\tName\tRealName\tDaysLeft\tTriedDragon\tGraceGiven\t"
      "LastDayStamp\tShown\n";
  size_t count = list_bytes.size() / kWarnEntrySize;
  for (size_t i = 0; i < count; ++i) {
    WarnEntry entry;
    std::copy_n(list_bytes.begin() + static_cast<long>(i * kWarnEntrySize),
                kWarnEntrySize, entry.Bytes.begin());
    const auto& b = entry.Bytes;
    out += std::to_string(i) + "\t" + Utf8(GetText(b, kWarnName)) + "\t" +
           Utf8(GetText(b, kWarnRealName)) + "\t" +
           std::to_string(GetInt16(b, kDaysLeft)) + "\t" +
           std::to_string(GetInt8(b, kTriedDragon)) + "\t" +
           std::to_string(GetInt8(b, kGraceGiven)) + "\t" +
           std::to_string(GetInt16(b, kLastDayStamp)) + "\t" +
           (IsHiddenEntry(entry) ? "no" : "yes") + "\n";
  }
  return out;
}

int ListWarnList() {
  std::string bytes;
  int error = FileReadAll(kWarnFileName, bytes);
  if (error != 0) {
    bool missing = error == kDosFileNotFound || error == kDosPathNotFound;
    TellProblem(AbsoluteHostPath(kWarnFileName) +
                (missing ? " not found: start vgledit --list from the "
                           "Vigilorn directory (or the nightly run has not "
                           "made a warning list yet)"
                         : " cannot be read: " + LastHostErrorText() +
                               " (DOS error " + std::to_string(error) + ")"));
    return 1;
  }
  // A stopped nightly run's entries are shown as its finishing will leave
  // them.
  LayPendingJournalOverList(bytes);
  std::string listing = WarnListListing(bytes);
  std::fwrite(listing.data(), 1, listing.size(), stdout);
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
