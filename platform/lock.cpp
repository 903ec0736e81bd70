// What a program that finds the Vigilorn directory taken tells, the same in
// every program that holds it for a session.
#include "platform/lock.h"

#include <string>

#include "platform/errors.h"

// Turns a LockResult into the words for a refused start, in one form for standard error and
// another for the screen. For kFailed both read the last recorded host error, so they have to be
// called before another failure replaces it.
std::string DirectoryTakenLine(LockResult result) {
  switch (result) {
    case LockResult::kHeldByNightly:
      return "the nightly run is in progress in this directory; nothing was "
             "changed";
    case LockResult::kHeldByOther:
      return "another Vigilorn program is open in this directory; nothing "
             "was changed";
    // Named instead of left to a default, so a compiler that checks enum switches can point out a
    // result added later.
    case LockResult::kTaken:
    case LockResult::kFailed:
      break;
  }
  return "the directory cannot be locked: " + LastHostErrorText() +
         "; nothing was changed";
}

std::string DirectoryTakenScreen(LockResult result) {
  switch (result) {
    case LockResult::kHeldByNightly:
      return "The Nightly Run Is In Progress In This Directory; Try Again "
             "When It Has Ended.";
    case LockResult::kHeldByOther:
      return "Another Vigilorn Program Is Open In This Directory; Close It "
             "And Try Again.";
    case LockResult::kTaken:
    case LockResult::kFailed:
      break;
  }
  return "This Directory Cannot Be Locked: " + LastHostErrorText() + ".";
}
