// VGLCONV's work: what its main hands RunToEnd once the command line is
// read.
#pragma once

// Takes the Vigilorn directory and converts the settings
// (ConvertSettings). The lock is let go at its end: a second run in the
// same process starts as a new process does. The exit code.
int RunVglconv();
