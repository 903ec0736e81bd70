// The command line every program reads, as GNU tools read theirs.
#include "platform/program.h"

#include <gtest/gtest.h>

namespace {

// A command line read, in a few words: "help", "version", "error: ..." or
// "run" with the directory and options given.
std::string Outcome(const CommandLine& line) {
  // Follows the action alone, so a mistake that help or version overrides does not show: "--bogus
  // --help" is just "help".
  switch (line.action) {
    case CommandLine::kHelp:
      return "help";
    case CommandLine::kVersion:
      return "version";
    case CommandLine::kUsageError:
      return "error: " + line.error;
    case CommandLine::kRun:
      break;
  }
  std::string run = "run";
  // Tests the flag, not the text, so "--directory=" gives "run in " with nothing after it and
  // stays distinct from a plain "run".
  if (line.has_directory) run += " in " + line.directory;
  // Keeps the order ParseCommandLine returned, so a wrong order or a repeated option changes the
  // text.
  for (const std::string& option : line.options) run += " " + option;
  return run;
}

// Each row is one command line with the program's own options, the host's rules and the expected
// outcome. ParseCommandLine enters no directory, so the paths in the rows need not exist, and the
// Windows rows run on every host.
TEST(CommandLine, ReadsTheOptionsAsGnuToolsDo) {
  // "--dry-run" shares "--d" with "--directory", which gives the ambiguous case, while "--dry" and
  // "--dir" each name one option.
  const std::vector<std::string> nightly = {"--dry-run"};
  // Two options, so that a row can type them in reverse and one of them twice, and expect the
  // list's order with each once.
  const std::vector<std::string> editor = {"--list", "--plain"};
  struct Case {
    std::vector<std::string> args;
    // A reference, so the vector named in a row must outlive the table; nightly and editor do.
    const std::vector<std::string>& own;  // the program's own options
    bool windows;
    std::string outcome;
  } cases[] = {
      {{}, nightly, false, "run"},
      {{"-C", "/srv/vgl"}, nightly, false, "run in /srv/vgl"},
      {{"-C/srv/vgl"}, nightly, false, "run in /srv/vgl"},
      {{"--directory", "d"}, nightly, false, "run in d"},
      {{"--directory=C:\\DOORS\\VGL"}, nightly, true, "run in C:\\DOORS\\VGL"},
      {{"--directory="}, nightly, false, "run in "},
      {{"-C", "-x"}, nightly, false, "run in -x"},
      {{"--dry-run", "-C", "d"}, nightly, false, "run in d --dry-run"},
      {{"--dir=d", "--dry"}, nightly, false, "run in d --dry-run"},
      {{"--plain", "-Cd", "--list", "--plain"},
       editor,
       false,
       "run in d --list --plain"},
      {{"-h"}, nightly, false, "help"},
      {{"--help"}, nightly, false, "help"},
      {{"--bogus", "--help"}, nightly, false, "help"},
      {{"-V"}, nightly, false, "version"},
      {{"--vers"}, nightly, false, "version"},
      {{"-Vh"}, nightly, false, "help"},
      {{"-Vq"}, nightly, false, "version"},
      {{"/?"}, nightly, true, "help"},
      {{"/?"}, nightly, false, "error: extra operand '/?'"},
      {{"/h"}, nightly, true, "error: unrecognized option '/h'"},
      {{"/V", "/?"}, nightly, true, "help"},
      {{"/dry-run"}, nightly, true, "error: unrecognized option '/dry-run'"},
      {{"-?"}, nightly, true, "error: invalid option -- '?'"},
      {{"-C", "/x"}, nightly, true, "run in /x"},
      {{"--", "/h"}, nightly, true, "error: extra operand '/h'"},
      {{"\\DOORS"}, nightly, true, "error: extra operand '\\DOORS'"},
      {{"--bogus"}, nightly, false, "error: unrecognized option '--bogus'"},
      {{"--bogus=1"}, nightly, false, "error: unrecognized option '--bogus'"},
      {{"--list"}, nightly, false, "error: unrecognized option '--list'"},
      {{"-x"}, nightly, false, "error: invalid option -- 'x'"},
      {{"-d"}, nightly, false, "error: invalid option -- 'd'"},
      {{"--d"},
       nightly,
       false,
       "error: option '--d' is ambiguous; possibilities: '--directory' "
       "'--dry-run'"},
      {{"-C"}, nightly, false, "error: option requires an argument -- 'C'"},
      {{"--directory"},
       nightly,
       false,
       "error: option '--directory' requires an argument"},
      {{"--dry-run=yes"},
       nightly,
       false,
       "error: option '--dry-run' doesn't allow an argument"},
      {{"--help=x"},
       nightly,
       false,
       "error: option '--help' doesn't allow an argument"},
      {{"-C", "a", "--directory=b"},
       nightly,
       false,
       "error: option '-C' (--directory) may be given only once"},
      {{"now"}, nightly, false, "error: extra operand 'now'"},
      {{"-"}, nightly, false, "error: extra operand '-'"},
      {{"--", "--help"}, nightly, false, "error: extra operand '--help'"},
      {{"--bogus", "now"},
       nightly,
       false,
       "error: unrecognized option '--bogus'"},  // the first mistake
  };
  // A failed EXPECT_EQ does not end the loop, so one run shows each row that is wrong.
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& arg : c.args) line += " " + arg;
    // Adds the row's arguments to a failure's message, as the outcomes alone would not tell which
    // row it was.
    SCOPED_TRACE(line);
    // One comparison of texts covers the action together with the directory and options, or the
    // exact words of the error.
    EXPECT_EQ(Outcome(ParseCommandLine(c.args, c.own, c.windows)), c.outcome);
  }
}

}  // namespace
