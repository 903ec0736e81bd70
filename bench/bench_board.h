// The sample LORD of the nightly benchmarks: CONFIG.DAT, a PLAYER.DAT of N
// players, every one above the threshold and warned, and a VIGILORN.DAT of M
// entries. Either each player's own entry is spread over the list, or every
// player is new to a list of players of earlier games.
#pragma once

#include <filesystem>
#include <string>

struct Board {
  std::filesystem::path root, lord;  // the Vigilorn directory, LORD's
  // PLAYER.DAT and VIGILORN.DAT as each run finds them, kept on disk beside
  // the two directories (not in memory: a benchmark that starts the program
  // as a child must stay small itself, or the child's peak memory would
  // count the parent's).
  std::filesystem::path players_file, entries_file;
  int players = 0, entries = 0;
};

Board MakeBoard(int players, int entries, bool own_entries);

// Puts the files back as a run finds them: no mail, log, news or journal;
// with mail_files, every player already has an empty mail file. The files
// are synced, so no run pays for the writing of another.
void Restore(const Board& b, bool mail_files);

void RemoveBoard(const Board& b);
