// The scripted draws.
#include "platform/random_script.h"

namespace {
RandomScript* script = nullptr;
}  // namespace

void ScriptRandom(RandomScript* s) { script = s; }

bool NextScriptedDraw(int n, int& draw) {
  if (script == nullptr) return false;
  // Noted before the check for a value left, so draws past the script's end still appear in
  // ranges.
  script->ranges.push_back(n);
  if (script->next >= script->draws.size()) return false;
  draw = script->draws[script->next++];
  return true;
}
