// vgledit --help, for each host.
#include "editor/vgledit_help.h"

#include "platform/program.h"

// Assembles the --help text in one string: the fixed usage and option lines, the options
// CommonOptionsHelp supplies, then the files and exit statuses. The host is a parameter and not a
// build switch, so either host's text can be had from any build. It reaches CommonOptionsHelp and
// picks the last sentence, about Ctrl-C.
std::string VgleditHelp(bool windows) {
  std::string text =
      "Usage: vgledit [-C DIR] [--list [--plain]] [-h | -V]\n"
      "\n"
      "Shows the players on the warning list VIGILORN.DAT one at a time and "
      "lets\n"
      "the sysop change their entries (keys A-E) or delete them (X); every "
      "change\n"
      "is written at once, and ESC leaves. Start it in the Vigilorn "
      "directory, where\n"
      "CONFIG.DAT and VIGILORN.DAT are (or name that directory with -C); "
      "while it\n"
      "is open the nightly run waits.\n"
      "\n"
      "Options:\n"
      "  --list               write the list to standard output as "
      "tab-separated\n"
      "                       text, one line per entry after a header: "
      "Index, Name,\n"
      "                       RealName, DaysLeft, TriedDragon, GraceGiven,\n"
      "                       LastDayStamp, Shown (yes/no); it only reads; "
      "without\n"
      "                       a VIGILORN.DAT yet, the header alone\n"
      "  --plain              with --list: the names without LORD's colour "
      "codes\n";
  // These lines carry on the "Options:" list begun above, so they have to come before the blank
  // line that opens the "Files:" part.
  text += CommonOptionsHelp(windows);
  text +=
      "\n"
      "Files: VIGILORN.DAT (read and written), CONFIG.DAT (must be there).\n"
      "\n"
      "Exit status: 0 done; 1 not started in the Vigilorn directory, a file "
      "there\n"
      "that cannot be read, another Vigilorn program open in the directory, "
      "or the\n"
      "input ended; 2 a wrong option, or a -C directory that cannot be "
      "entered;\n"
      "another number: \"Runtime error N at ...\" for a failed file operation "
      "(N the\n"
      "DOS error number; so 2 is also \"Runtime error 2\", a file not "
      "found). ";
  // The text so far ends in a space, not a line end, so both endings start on that same line and
  // bring their own breaks. Status 130 is the shell's 128 plus 2, the number of SIGINT.
  text += windows ? "Ctrl-C\n"
                    "ends it with STATUS_CONTROL_C_EXIT (0xC000013A).\n"
                  : "Ctrl-C\n"
                    "ends it by SIGINT (status 130 in the shell).\n";
  return text;
}
