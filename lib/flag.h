// The yes/no flags of the records: a byte, 1 for yes.
#pragma once

#include <cstdint>

uint8_t Toggle(uint8_t flag);  // 1 gives 0, any other value gives 1
