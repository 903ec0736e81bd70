// PLAYER.DAT: one read of the whole file, then a write per changed record.
// The file is never created, lengthened or shortened.
#include "nightly/player_file.h"

#include "nightly/nightly_state.h"
#include "platform/errors.h"

int LoadPlayerFile(std::vector<uint8_t>& bytes) {
  int error = RecOpen(Night.player_file, Night.player_file_name,
                      kPlayerRecordSize, RecordMode::kReadWrite);
  if (error != 0) return error;
  Night.player_file_open = true;
  return RecReadAll(Night.player_file, bytes);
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
