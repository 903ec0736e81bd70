// The common start of every program: the command line (the options every
// program shares, -C/--directory, -h/--help and -V/--version, besides the
// program's own) and the console's setup (signal handlers and the
// terminal's restore at exit).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// What a command line asks for, as ParseCommandLine reads it.
struct CommandLine {
  enum Action { kRun, kHelp, kVersion, kUsageError };
  Action action = kRun;
  std::string directory;             // of -C/--directory; "" for none
  bool has_directory = false;        // -C/--directory was given
  std::vector<std::string> options;  // the program's own options given
  std::string error;                 // kUsageError: what was wrong
};

// Reads args (the arguments after the program's name) as GNU tools do:
// "-C DIR", "-CDIR", "--directory DIR" and "--directory=DIR" (once), -h or
// --help, -V or --version (short options may be run together, as "-hV"),
// a long option by any prefix that names it alone, and each of options
// (long options without an argument) once or more; "--" ends the options.
// On Windows hosts (windows) "/?" is --help too, and any other argument of
// "/" and more ("/h") an unrecognized option. Help comes before the
// version, and both before any mistake on the same line. An operand, an
// option the program has not, a missing or an unwanted argument, and a
// second directory are usage errors, error saying which in GNU's words.
CommandLine ParseCommandLine(const std::vector<std::string>& args,
                             const std::vector<std::string>& options,
                             bool windows);

// Handles the command line: --help prints help_text and exits 0; --version
// prints VersionLine and exits 0 (either exits 1 when standard output did
// not take it: EndAnswer); a usage error is told on standard error in two
// lines, GNU's ("vigilorn: unrecognized option '--bogus'", then HelpHint's
// line) and exits 2. With
// -C/--directory the program then starts in that directory, as if started
// there; one that cannot be entered is one line on standard error and exit
// code 2. These ends, and UsageError's, are the only ones before the work:
// from then on the program ends where its main returns (RunToEnd).
// Installs the handlers that restore the terminal on SIGINT, SIGTERM,
// SIGHUP and SIGABRT (on Windows Ctrl-C and closing the window) and at
// exit, and flushes console output at exit.
// options: the program's own options; those given are returned, in the
// order of options, each once.
std::vector<std::string> StartProgram(
    int argc, char** argv, const char* program_name,
    const std::string& help_text,
    std::initializer_list<const char*> options = {});

// Whether options (StartProgram's answer) holds option.
bool HasOption(const std::vector<std::string>& options, const char* option);

// A usage error the program itself finds (an option that goes only with
// another): told as StartProgram tells one, exit code 2.
[[noreturn]] void UsageError(const char* program_name, const std::string& what);

// --version's line, in GNU's form: "vglsetup (Vigilorn) 3.0".
std::string VersionLine(const char* program_name);

// ---- The programs whose answer is their standard output (--help,
// --version, vglsetup --show, vgledit --list, vigilorn --dry-run's text)
// end as text tools do: a write that standard output did not take all of
// is an error of its own, not a silent exit 0.
// Writes text to standard output and sends it; false when it was not all
// taken. After such a failure nothing more is written.
bool WriteStandardOutput(std::string_view text);
// Sends what still waits and gives exit_code when standard output took all
// that was written to it; when it did not, tells "PROG: write error:
// REASON" (the C library's words) on standard error and gives 1.
int EndAnswer(int exit_code);
// A write error of the answer forgotten, as a new process starts.
void ForgetAnswerWriteError();

// The host the program was built for, for texts that speak of it (the help
// tells of MAINT.BAT and Task Scheduler on Windows, of cron and systemd on
// POSIX hosts).
bool HostIsWindows();

// The usage error's second line: "Try 'vigilorn --help' for more
// information.", on Windows hosts (windows) with "/?", as their sysops
// ask for help.
std::string HelpHint(const char* program_name, bool windows);

// The help's lines for the options every program takes, as the host gives
// them, and the note that these are additions to the DOS programs.
std::string CommonOptionsHelp(bool windows);

// Enters path as the current directory; false with the host's reason in
// LastHostErrorText() when it cannot (program_<host>.cpp).
bool ChangeCurrentDirectory(const std::string& path);
