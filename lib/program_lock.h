// The Vigilorn directory for one program's session: every program but the
// nightly run takes it at its start and keeps it to its end.
#pragma once

// Takes the lock on the current directory at once. When another program
// holds it, says which (the nightly run, or another Vigilorn program) on
// the screen and on standard error, and gives false: the caller ends with
// exit code 1, having changed nothing.
bool TakeProgramLock(const char* program_name);
