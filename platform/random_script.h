// A test seam for the generator: while a script is set, each draw returns
// the script's next value instead of the generator's, and the range of every
// draw is noted, so a test sees which draw went where. The generator still
// advances as it would; when the script has no value left, the draws are
// the generator's again (and still noted).
#pragma once

#include <cstddef>
#include <vector>

struct RandomScript {
  std::vector<int> draws;   // what the draws return, in order (each below n)
  size_t next = 0;          // index of the next value in draws
  std::vector<int> ranges;  // the n of every RandomBelow(n), in order
};

// nullptr: the generator alone again.
void ScriptRandom(RandomScript* script);

// For the generator: notes the draw's n and gives the script's next value,
// when a script is set and has one left.
bool NextScriptedDraw(int n, int& draw);
