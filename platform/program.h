// The common start of every program: the command line and the console's
// setup (signal handlers and the terminal's restore at exit).
#pragma once

#include <initializer_list>
#include <string>

// Handles the command line: no argument returns so the program runs its job;
// --help prints help_text and exits 0; --version prints "Vigilorn " and the
// project's version (platform/version.h) and exits 0; anything else prints a
// usage line on standard error and exits 2.
// Installs the handlers that restore the terminal on SIGINT, SIGTERM, SIGHUP
// and at exit, and flushes console output at exit.
// options: the program's own options besides those two; the one given is
// returned ("" for none).
std::string StartProgram(int argc, char** argv, const char* program_name,
                         const char* help_text,
                         std::initializer_list<const char*> options = {});
