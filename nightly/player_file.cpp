// PLAYER.DAT: read a block at a time, then a write per changed record. The
// file is never created, lengthened or shortened.
#include "nightly/player_file.h"

#include "nightly/nightly_state.h"
#include "platform/errors.h"

int OpenPlayerFile(long& records, long& fragment_bytes) {
  records = fragment_bytes = 0;
  int error = RecOpen(Night.player_file, Night.player_file_name,
                      kPlayerRecordSize, RecordMode::kReadWrite);
  if (error != 0) return error;
  Night.player_file_open = true;
  return RecCount(Night.player_file, records, &fragment_bytes);
}

int ReadPlayers(long first, long count, uint8_t* records, long& got) {
  return RecReadBlock(Night.player_file, first, count, records, got);
}

void SavePlayer(int index) {
  CheckIo(RecSeek(Night.player_file, index), "SavePlayer", "PLAYER.DAT");
  CheckIo(RecWrite(Night.player_file, Night.player.bytes.data()), "SavePlayer",
          "PLAYER.DAT");
  Night.player_file_written = true;
}

void SyncPlayerFile() {
  if (!Night.player_file_written) return;
  CheckIo(RecSync(Night.player_file), "SavePlayer", "PLAYER.DAT");
  Night.player_file_written = false;
}

void ClosePlayerFile() {
  if (!Night.player_file_open) return;
  Night.player_file_open = false;
  RecClose(Night.player_file);
}
