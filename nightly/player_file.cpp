// PLAYER.DAT: read a block at a time, then a write per changed record. The
// file is never created, lengthened or shortened.
#include "nightly/player_file.h"

#include "nightly/nightly_state.h"
#include "platform/errors.h"

int OpenPlayerFile(long& records, long& fragment_bytes) {
  records = fragment_bytes = 0;
  int error = RecOpen(Night.PlayerFile, Night.PlayerFileName, kPlayerRecordSize,
                      RecordMode::kReadWrite);
  if (error != 0) return error;
  Night.PlayerFileOpen = true;
  return RecCount(Night.PlayerFile, records, &fragment_bytes);
}

int ReadPlayers(long first, long count, uint8_t* records, long& got) {
  return RecReadBlock(Night.PlayerFile, first, count, records, got);
}

void SavePlayer(int index) {
  CheckIo(RecSeek(Night.PlayerFile, index), "SavePlayer", "PLAYER.DAT");
  CheckIo(RecWrite(Night.PlayerFile, Night.Player.Bytes.data()), "SavePlayer",
          "PLAYER.DAT");
}

void ClosePlayerFile() {
  if (!Night.PlayerFileOpen) return;
  Night.PlayerFileOpen = false;
  RecClose(Night.PlayerFile);
}
