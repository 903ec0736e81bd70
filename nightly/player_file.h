// LORD's PLAYER.DAT as the nightly program uses it: read a block of records
// at a time during the scan, each record that a step changed written back at
// its place.
#pragma once

#include <cstdint>

struct PlayerFile;
struct PlayerRecord;

// Opens players.Name for reading and writing; players.Records and
// fragment_bytes tell its whole records and the bytes of a trailing
// fragment. Returns 0 or the DOS error of the open or the size; the host's
// words for it are then at hand (LastHostErrorText).
int OpenPlayerFile(PlayerFile& players, long& fragment_bytes);

// Reads up to count records from record first on; got tells how many.
int ReadPlayers(PlayerFile& players, long first, long count, uint8_t* records,
                long& got);

// Writes player at record index. A failure ends the run with the run-time
// error report; records written before stay written.
void SavePlayer(PlayerFile& players, int index, const PlayerRecord& player);

void ClosePlayerFile(PlayerFile& players);
