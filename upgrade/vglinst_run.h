// VGLINST's work: what its main hands RunToEnd once the command line is
// read.
#pragma once

// Takes the Vigilorn directory for the session and runs the upgrade
// (RunInstaller). The lock is let go at its end: a second run in the same
// process starts as a new process does. The exit code.
int RunVglinst();
