// A random whole number from 1 to n.
#include "lib/random_number.h"

#include <algorithm>

#include "platform/random.h"

int RandomUpTo(int n) { return 1 + RandomBelow(std::max(n, 0)); }
