// The PC speaker: a tone of a frequency for a time. On a terminal this is
// the BEL character (after flushing output); otherwise nothing.
#pragma once

void Beep(int frequency_hz, int milliseconds);
