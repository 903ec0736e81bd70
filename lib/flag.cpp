// Turning a yes/no flag over.
#include "lib/flag.h"

uint8_t Toggle(uint8_t flag) { return flag == 1 ? 0 : 1; }
