// The PC speaker on Windows: Beep, when the programs write to a console.
#include <windows.h>

#include "platform/speaker.h"
#include "platform/terminal.h"

void Beep(int frequency_hz, int milliseconds) {
  if (ConRecording* r = ConCurrentRecording()) {
    r->beeps++;
    return;
  }
  int columns = 0;
  int rows = 0;
  if (!ConTerminalSize(columns, rows)) return;  // no beeps into a file
  ConFlush();
  ::Beep(static_cast<DWORD>(frequency_hz), static_cast<DWORD>(milliseconds));
}
