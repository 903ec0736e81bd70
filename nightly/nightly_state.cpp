// The nightly program's program-wide record.
#include "nightly/nightly_state.h"

NightlyState Night;

void ResetNightlyState() { Night = NightlyState(); }
