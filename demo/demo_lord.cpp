// The demo's sample LORD: writes a LORD directory and a Vigilorn directory
// on night 1, and on each later night moves the PlayDayStamp of the players
// who played that day, as LORD does.
//
//   vgl_demo_lord <out dir> <night>
//
// <out dir>/lord      PLAYER.DAT, MAINT.BAT (and later mail and news)
// <out dir>/vigilorn  CONFIG.DAT (and later VIGILORN.DAT, VIGILORN.LOG)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/player_record.h"

namespace fs = std::filesystem;

namespace {

// Builds a small game directory and then ages it one night per call. The table below drives both
// halves: night 1 turns each row into a player record and writes the file whole, and a later night
// reads that file back and raises the day stamp of the rows marked for it. Nothing is kept in
// memory between calls, so night 1 must come first, and each later night works on what the file
// then holds. Row i of the table is record i of the file, so a change in the table's order needs a
// new night 1.
struct SamplePlayer {
  const char* name;
  const char* real_name;
  int level;
  int32_t experience;
  uint8_t sex;        // 5 = female
  bool tried_dragon;  // DragonMarkA and DragonMarkB 5
  const char* plays;  // nights 2..10 on which the player plays: 'x' or '.'
};

// Threshold 15,000,000; penalties 3, 5 and 8; grace period on.
const SamplePlayer kPlayers[] = {
    {"Barak", "Barry Ames", 12, 22000000, 0, false, "xxxxxxxx."},
    {"`#Violet", "Vera Lind", 11, 16500000, 5, false, "xx.xxxxx."},
    {"Torvald", "Tom Vale", 12, 30000000, 0, true, "xxxxxxxx."},
    {"Pip", "Pia Olsen", 10, 9000000, 5, false, "xxxxxxxx."},
    {"Mira", "Mia Rossi", 6, 16000000, 5, false, "xxxxxxxx."},
    {"Old Hob", "Hal Ober", 12, 40000000, 0, false, "........."},
};

void Write(const fs::path& path, const std::string& bytes) {
  // Binary mode keeps the "\r\n" line ends and the record bytes exactly as given.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open is caught here too, since the stream stays in its failed state through the
  // write.
  if (!out) {
    std::fprintf(stderr, "vgl_demo_lord: cannot write %s\n",
                 path.string().c_str());
    std::exit(1);
  }
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void MakeNightOne(const fs::path& out) {
  // Made absolute because this path goes into CONFIG.DAT, where it must hold whatever directory
  // its reader runs in.
  fs::path lord = fs::absolute(out / "lord");
  fs::create_directories(lord);
  fs::create_directories(out / "vigilorn");
  std::string players;
  int16_t stamp = 100;
  for (const SamplePlayer& s : kPlayers) {
    PlayerRecord p;
    PutText(p.Bytes, kPlayerName, s.name);
    PutText(p.Bytes, kPlayerRealName, s.real_name);
    PutInt16(p.Bytes, kLevel, static_cast<int16_t>(s.level));
    PutInt32(p.Bytes, kExperience, s.experience);
    PutInt8(p.Bytes, kSex, s.sex);
    PutInt16(p.Bytes, kPlayDayStamp, stamp);
    // Stamps start 100 apart: the first row gets 100, the sixth 600.
    stamp = static_cast<int16_t>(stamp + 100);
    PutInt16(p.Bytes, kStrength, 2400);
    PutInt16(p.Bytes, kDefense, 2100);
    PutInt16(p.Bytes, kWeaponNumber, 13);
    PutText(p.Bytes, kWeaponName, "Niras's Teeth");
    PutInt16(p.Bytes, kArmourNumber, 13);
    PutText(p.Bytes, kArmourName, "Belar's Mail");
    if (s.tried_dragon) {
      PutInt16(p.Bytes, kDragonMarkA, 5);
      PutInt8(p.Bytes, kDragonMarkB, 5);
    }
    players.append(p.Bytes.begin(), p.Bytes.end());
  }
  Write(lord / "PLAYER.DAT", players);
  Write(lord / "MAINT.BAT", "@echo off\r\nREM LORD's daily maintenance\r\n");
  Write(out / "vigilorn" / "CONFIG.DAT",
        lord.string() +
            "\r\n358\r\nThe Demo BBS\r\nThe Sysop\r\nY\r\n0\r\n15,000,000\r\n"
            "N\r\n");
  std::printf(
      "Sample LORD written: %zu players, threshold 15,000,000, "
      "penalties 3, 5 and 8, grace period on.\n",
      std::size(kPlayers));
}

// Running the same night twice counts as two days played, because the stamp is raised from its
// stored value.
void PlayDay(const fs::path& out, int night) {
  fs::path file = out / "lord" / "PLAYER.DAT";
  std::string bytes = Read(file);
  std::string who;
  for (size_t i = 0; i < std::size(kPlayers); ++i) {
    // Night 2 reads character 0 and night 10 character 8, the last of the nine; main keeps other
    // nights out.
    if (kPlayers[i].plays[night - 2] != 'x') continue;
    PlayerRecord p;
    // The record is taken from the file, not rebuilt from the table, so changes made to its other
    // fields since night 1 survive.
    std::copy_n(bytes.begin() + i * kPlayerRecordSize, kPlayerRecordSize,
                p.Bytes.begin());
    PutInt16(p.Bytes, kPlayDayStamp,
             static_cast<int16_t>(GetInt16(p.Bytes, kPlayDayStamp) + 1));
    std::copy(p.Bytes.begin(), p.Bytes.end(),
              bytes.begin() + i * kPlayerRecordSize);
    who += (who.empty() ? "" : ", ") + GetText(p.Bytes, kPlayerName);
  }
  Write(file, bytes);
  std::printf("Played today: %s\n", who.empty() ? "nobody" : who.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vgl_demo_lord <out dir> <night 1..10>\n");
    return 2;
  }
  fs::path out = argv[1];
  // Text that is not a number gives 0, which ends in the range message below.
  int night = std::atoi(argv[2]);
  if (night == 1) {
    MakeNightOne(out);
  } else if (night >= 2 && night <= 10) {
    PlayDay(out, night);
  } else {
    std::fprintf(stderr, "vgl_demo_lord: nights run from 1 to 10\n");
    return 2;
  }
  return 0;
}
