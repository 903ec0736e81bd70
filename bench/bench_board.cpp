// The sample LORD of the nightly benchmarks.
#include "bench/bench_board.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "lib/player_record.h"
#include "lib/warn_entry.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  for (size_t at = 0; at < bytes.size();) {
    ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
    if (n <= 0) break;
    at += static_cast<size_t>(n);
  }
  fsync(fd);
  close(fd);
}

void Copy(const fs::path& from, const fs::path& to) {
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  int fd = open(to.c_str(), O_WRONLY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

void SyncDirectory(const fs::path& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

Board MakeBoard(int players, int entries, bool own_entries) {
  // In TMPDIR, so the benchmark can be run on another file system.
  const char* tmp = getenv("TMPDIR");
  std::string name =
      std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/vglbench.XXXXXX";
  Board b;
  if (mkdtemp(name.data()) == nullptr) {
    perror(name.c_str());
    exit(1);
  }
  b.root = name;
  b.lord = b.root / "lord";
  b.players = players;
  b.entries = entries;
  b.players_file = b.root / "players.start";
  b.entries_file = b.root / "entries.start";
  fs::create_directory(b.lord);
  Write(b.root / "CONFIG.DAT", b.lord.string() +
                                   "\r\n358\r\nBBS\r\nSysop\r\nY\r\n0\r\n"
                                   "15,000,000\r\nN\r\n");
  Write(b.lord / "MAINT.BAT", "@echo off\r\n");
  std::string player_bytes, entry_bytes;
  int spacing = players > 0 && entries >= players ? entries / players : 1;
  for (int e = 0; e < entries; ++e) {
    WarnEntry w;
    // With own entries, entry i * spacing + spacing - 1 belongs to player
    // i; the rest are players of earlier games.
    bool own =
        own_entries && (e % spacing) == spacing - 1 && e / spacing < players;
    std::string real = own ? "Player " + std::to_string(e / spacing)
                           : "Gone " + std::to_string(e);
    PutText(w.Bytes, kWarnName, real);
    PutText(w.Bytes, kWarnRealName, real);
    PutInt16(w.Bytes, kDaysLeft, 5);
    PutInt16(w.Bytes, kLastDayStamp, 1);
    entry_bytes.append(w.Bytes.begin(), w.Bytes.end());
  }
  for (int i = 0; i < players; ++i) {
    PlayerRecord p;
    PutText(p.Bytes, kPlayerName, "Player " + std::to_string(i));
    PutText(p.Bytes, kPlayerRealName, "Player " + std::to_string(i));
    PutInt16(p.Bytes, kLevel, 12);
    PutInt32(p.Bytes, kExperience, 20000000 + i);
    PutInt16(p.Bytes, kPlayDayStamp, 2);
    player_bytes.append(p.Bytes.begin(), p.Bytes.end());
  }
  Write(b.players_file, player_bytes);
  Write(b.entries_file, entry_bytes);
  return b;
}

void Restore(const Board& b, bool mail_files) {
  // The last run's LORD directory is put aside whole rather than emptied:
  // the file system would otherwise spend the next run's creates stepping
  // over the inodes just freed, a cost of the benchmark and not of the run.
  static int used = 0;
  if (fs::exists(b.lord / "Mail0.DAT")) {
    fs::rename(b.lord, b.root / ("used." + std::to_string(++used)));
    fs::create_directory(b.lord);
    Write(b.lord / "MAINT.BAT", "@echo off\r\n");
  }
  for (int i = 0; mail_files && i < b.players; ++i) {
    Write(b.lord / ("Mail" + std::to_string(i) + ".DAT"), "");
  }
  fs::remove(b.root / "VIGILORN.LOG");
  fs::remove(b.root / "VIGILORN.JNL");
  fs::remove(b.lord / "LOGNOW.TXT");
  Copy(b.players_file, b.lord / "PLAYER.DAT");
  Copy(b.entries_file, b.root / "VIGILORN.DAT");
  SyncDirectory(b.lord);
  SyncDirectory(b.root);
}

void RemoveBoard(const Board& b) { fs::remove_all(b.root); }
