// PLAYER.DAT: read a block at a time, then a write per changed record. The
// file is never created, lengthened or shortened.
#include "nightly/player_file.h"

#include <algorithm>
#include <climits>

#include "nightly/nightly_state.h"
#include "platform/errors.h"

int OpenPlayerFile(long& records, long& fragment_bytes) {
  records = fragment_bytes = 0;
  int error = RecOpen(Night.PlayerFile, Night.PlayerFileName, kPlayerRecordSize,
                      RecordMode::kReadWrite);
  if (error != 0) return error;
  Night.PlayerFileOpen = true;
  int64_t whole = 0, fragment = 0;
  error = RecCount(Night.PlayerFile, whole, &fragment);
  // A LORD has 150 players or 200; a file of more records than a 32-bit
  // long counts (terabytes) is read as far as that.
  records = static_cast<long>(std::min<int64_t>(whole, LONG_MAX));
  fragment_bytes = static_cast<long>(fragment);
  return error;
}

int ReadPlayers(long first, long count, uint8_t* records, long& got) {
  int64_t whole = 0;
  int error = RecReadBlock(Night.PlayerFile, first, count, records, whole);
  got = static_cast<long>(whole);
  return error;
}

void SavePlayer(int index) {
  CheckIo(RecSeek(Night.PlayerFile, index), kPlayerSave, "PLAYER.DAT");
  CheckIo(RecWrite(Night.PlayerFile, Night.Player.Bytes.data()), kPlayerSave,
          "PLAYER.DAT");
}

void ClosePlayerFile() {
  if (!Night.PlayerFileOpen) return;
  Night.PlayerFileOpen = false;
  RecClose(Night.PlayerFile);
}
