// LORD's PLAYER.DAT as the nightly program uses it: read whole at the start
// of the scan, each record that a penalty changed written back at its place.
#pragma once

#include <cstdint>
#include <vector>

// Opens Night.player_file_name for reading and writing and reads all of it
// into bytes. Returns 0 or the DOS error of the open or the read; the host's
// words for it are then at hand (LastHostErrorText).
int LoadPlayerFile(std::vector<uint8_t>& bytes);

// Writes Night.player at record index. A failure ends the run with the
// run-time error report; records written before stay written.
void SavePlayer(int index);

// Makes the records written so far reach the disk.
void SyncPlayerFile();

void ClosePlayerFile();
