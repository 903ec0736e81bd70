// PLAYER.DAT: opened for reading and writing, read a block at a time. The
// file is never created, lengthened or shortened.
#include "nightly/player_file.h"

#include <algorithm>
#include <climits>

#include "nightly/nightly_state.h"

int OpenPlayerFile(PlayerFile& players, long& fragment_bytes) {
  players.Records = fragment_bytes = 0;
  int error = RecOpen(players.File, players.Name, kPlayerRecordSize,
                      RecordMode::kReadWrite);
  if (error != 0) return error;
  int64_t whole = 0, fragment = 0;
  error = RecCount(players.File, whole, &fragment);
  // A LORD has 150 players or 200; a file of more records than a 32-bit
  // long counts (terabytes) is read as far as that.
  players.Records = static_cast<long>(std::min<int64_t>(whole, LONG_MAX));
  fragment_bytes = static_cast<long>(fragment);
  return error;
}

int ReadPlayers(PlayerFile& players, long first, long count, uint8_t* records,
                long& got) {
  int64_t whole = 0;
  int error = RecReadBlock(players.File, first, count, records, whole);
  got = static_cast<long>(whole);
  return error;
}

void ClosePlayerFile(PlayerFile& players) { RecClose(players.File); }
