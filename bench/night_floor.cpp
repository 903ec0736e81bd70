// The floor of a nightly run: only the input and output that the night
// cannot do without, in plain POSIX calls, so the benchmark can tell what
// vigilorn costs beyond it. Run from the Vigilorn directory as
//   night_floor LORD-DIRECTORY THRESHOLD
// it does what vigilorn does to the files of a night in which every
// selected player is warned: it reads PLAYER.DAT and VIGILORN.DAT once (64
// KiB at a time, the list kept in memory and indexed by RealName), writes
// back each changed entry and appends a new entry for each player the list
// does not hold, appends one mail to the player's Mail<n>.DAT and one entry
// to VIGILORN.LOG.
//
// To keep the comparison fair it does the night as vigilorn does, as one
// redo log: first every step and message is written to VIGILORN.JNL (of
// the sizes vigilorn's records have, 64 KiB at a time), the journal is
// synced and its directory too; then the entries and the messages are
// written; then one syncfs of each file system written, and the journal is
// removed (its directory synced). DaysLeft is put little-endian, as in
// the file, whatever the host's byte order.
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lib/player_record.h"
#include "lib/warn_entry.h"

namespace {

constexpr size_t kPlayerSize = kPlayerRecordSize, kEntrySize = kWarnEntrySize;
constexpr size_t kBlock = 65536;
constexpr size_t kMailBytes = 737, kLogBytes = 188;
// A journal step of a warning, and a message's record without its file's
// name and its text.
constexpr size_t kStepBytes = 1085, kMessageBytes = 210;

[[noreturn]] void Die(const char* what) {
  perror(what);
  exit(1);
}

int Open(const std::string& path, int flags) {
  int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) Die(path.c_str());
  return fd;
}

void ReadWhole(int fd, std::string& out) {
  char buf[kBlock];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) Die("read");
    if (n == 0) return;
    out.append(buf, static_cast<size_t>(n));
  }
}

void WriteAt(int fd, const void* data, size_t size, off_t at) {
  if (pwrite(fd, data, size, at) != static_cast<ssize_t>(size)) Die("pwrite");
}

void Append(int fd, const std::string& text) {
  if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    Die("write");
}

std::string_view Text(const char* record, size_t offset) {
  return std::string_view(record + offset + 1,
                          static_cast<uint8_t>(record[offset]));
}

int32_t Int32(const char* record, size_t offset) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<uint8_t>(record[offset + i]);
  return static_cast<int32_t>(v);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: night_floor LORD-DIRECTORY THRESHOLD\n");
    return 2;
  }
  const std::string lord = argv[1];
  const int32_t threshold = atoi(argv[2]);

  std::string players, list;
  int players_fd = Open(lord + "/PLAYER.DAT", O_RDWR);
  ReadWhole(players_fd, players);
  int list_fd = Open("VIGILORN.DAT", O_RDWR);
  ReadWhole(list_fd, list);
  size_t entries = list.size() / kEntrySize;
  std::unordered_map<std::string_view, size_t> first;
  first.reserve(entries + players.size() / kPlayerSize);
  for (size_t i = 0; i < entries; ++i) {
    first.emplace(Text(list.data() + i * kEntrySize, kWarnRealName.Offset), i);
  }
  std::vector<std::string> made;  // new entries' names, kept for the index
  made.reserve(players.size() / kPlayerSize);

  // The night planned: what each step writes, kept only as the journal.
  struct Step {
    size_t player, index;
    char entry[kEntrySize];
  };
  std::vector<Step> steps;
  steps.reserve(players.size() / kPlayerSize);
  for (size_t p = 0; p + kPlayerSize <= players.size(); p += kPlayerSize) {
    const char* player = players.data() + p;
    if (Int32(player, kExperience.Offset) <= threshold) continue;
    std::string_view real = Text(player, kPlayerRealName.Offset);
    Step step{p / kPlayerSize, 0, {0}};
    char* entry = step.entry;
    auto found = first.find(real);
    bool known = found != first.end();
    if (known) {
      step.index = found->second;
      memcpy(entry, list.data() + step.index * kEntrySize, kEntrySize);
    } else {
      step.index = entries++;
      std::string_view n = Text(player, kPlayerName.Offset);
      entry[kWarnName.Offset] = static_cast<char>(n.size());
      memcpy(entry + kWarnName.Offset + 1, n.data(), n.size());
      entry[kWarnRealName.Offset] = static_cast<char>(real.size());
      memcpy(entry + kWarnRealName.Offset + 1, real.data(), real.size());
      made.emplace_back(real);
      first.emplace(made.back(), step.index);
    }
    int16_t days = static_cast<int16_t>(known ? 4 : 7);
    entry[kDaysLeft.Offset] = static_cast<char>(days & 0xFF);
    entry[kDaysLeft.Offset + 1] = static_cast<char>((days >> 8) & 0xFF);
    memcpy(entry + kLastDayStamp.Offset, player + kPlayDayStamp.Offset, 2);
    steps.push_back(step);
  }
  // The journal: a step, its mail and its log entry for each player, of
  // the sizes vigilorn's records have, written in blocks, synced once.
  const std::string mail_name = lord + "/Mail";
  const std::string step_record(kStepBytes, 's');
  const std::string mail_record(kMessageBytes + mail_name.size() + kMailBytes,
                                'm');
  const std::string log_record(kMessageBytes + kLogBytes, 'l');
  int journal = Open("VIGILORN.JNL", O_WRONLY | O_CREAT | O_TRUNC);
  std::string block;
  for (size_t i = 0; i < steps.size(); ++i) {
    block += step_record;
    block += mail_record;
    block += log_record;
    if (block.size() >= kBlock) {
      Append(journal, block);
      block.clear();
    }
  }
  Append(journal, block);
  if (fsync(journal) != 0) Die("fsync");
  int dir = Open(".", O_RDONLY | O_DIRECTORY);
  if (fsync(dir) != 0) Die("fsync");
  // The files changed from it.
  const std::string mail(kMailBytes, 'm');
  const std::string entry_log(kLogBytes, 'l');
  int log = Open("VIGILORN.LOG", O_WRONLY | O_CREAT | O_APPEND);
  for (const Step& step : steps) {
    WriteAt(list_fd, step.entry, kEntrySize,
            static_cast<off_t>(step.index * kEntrySize));
    int m = Open(mail_name + std::to_string(step.player) + ".DAT",
                 O_WRONLY | O_CREAT | O_APPEND);
    Append(m, mail);
    close(m);
    Append(log, entry_log);
  }
  // One sync of each file system written: the Vigilorn directory's, and
  // LORD's when it is another.
  if (syncfs(list_fd) != 0) Die("syncfs");
  struct stat here, there;
  if (fstat(list_fd, &here) != 0 || fstat(players_fd, &there) != 0) {
    Die("fstat");
  }
  if (here.st_dev != there.st_dev && syncfs(players_fd) != 0) Die("syncfs");
  close(log);
  close(journal);
  unlink("VIGILORN.JNL");
  if (fsync(dir) != 0) Die("fsync");
  close(dir);
  close(list_fd);
  close(players_fd);
  return 0;
}
