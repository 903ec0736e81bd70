// The PC speaker as the terminal's bell.
#include "platform/speaker.h"
#include "platform/terminal.h"

void Beep(int /*frequency_hz*/, int /*milliseconds*/) {
  if (ConRecording* r = ConCurrentRecording()) {
    r->beeps++;
    return;
  }
  // The bell goes out after what was written before it; off a terminal the
  // console leaves byte 7 out.
  ConWriteChar(7);
  ConFlush();
}
