// LORD's PLAYER.DAT as the nightly program uses it: read a block of records
// at a time during the scan (each record that a step changed is written back
// at its place when the night is applied, nightly/redo.h).
#pragma once

#include <cstdint>

struct PlayerFile;

// Opens players.Name for reading and writing; players.Records and
// fragment_bytes tell its whole records and the bytes of a trailing
// fragment. Returns 0 or the DOS error of the open or the size; the host's
// words for it are then at hand (LastHostErrorText).
int OpenPlayerFile(PlayerFile& players, long& fragment_bytes);

// Reads up to count records from record first on; got tells how many.
int ReadPlayers(PlayerFile& players, long first, long count, uint8_t* records,
                long& got);

void ClosePlayerFile(PlayerFile& players);
