// vglsetup --help, for each host.
#include "setup/vglsetup_help.h"

#include "platform/program.h"

// Builds the setup program's whole --help text as one string. The host comes in as a parameter, so
// either host's text can be made on either one. Pieces are appended in reading order, and windows
// picks the wording twice, for MAINT.BAT and for Ctrl-C. It is also passed on to CommonOptionsHelp
// for the rest of the option list.
std::string VglsetupHelp(bool windows) {
  std::string text =
      "Usage: vglsetup [-C DIR] [--show] [-h | -V]\n"
      "\n"
      "Sets up Vigilorn. Start it in the Vigilorn directory (or name that\n"
      "directory with -C). Without a CONFIG.DAT it asks every question "
      "first; then\n"
      "it shows the settings menu, where S saves CONFIG.DAT (and, when "
      "Vigilorn is\n"
      "to run in LORD's daily maintenance, adds its lines to LORD's "
      "MAINT.BAT) and\n"
      "Q leaves without saving.\n";
  // The tests search both texts for the schedulers, so the Windows wording may not mention cron or
  // systemd, nor the other one the Task Scheduler.
  text += windows
              ? "The lines in MAINT.BAT change to the Vigilorn directory's "
                "drive and\n"
                "directory and run VIGILORN.EXE there. Where LORD's "
                "maintenance should not\n"
                "start it, a daily task of the Task Scheduler can (see "
                "vigilorn --help).\n"
              : "LORD's MAINT.BAT cannot run vigilorn here (DOS cannot "
                "change back to\n"
                "LORD's host path), so no lines go there: cron or a systemd "
                "timer runs it\n"
                "instead (see vigilorn --help).\n";
  text +=
      "\n"
      "Options:\n"
      "  --show               write the settings as \"label: value\" lines, "
      "with the\n"
      "                       menu's labels; it only reads, and needs no "
      "lock\n";
  // Continues the list opened under "Options:", so it has to come before the next piece, whose
  // leading line break ends that list.
  text += CommonOptionsHelp(windows);
  text +=
      "\n"
      "Files: CONFIG.DAT in the Vigilorn directory (read and written); "
      "LORD's\n"
      "MAINT.BAT (lines added or taken out).\n"
      "\n"
      "Exit status: 0 saved, left with Q, or shown; 1 CONFIG.DAT cannot be "
      "read (or,\n"
      "for --show, is not there), another Vigilorn program is open in the\n"
      "directory, or the input ended; 2 a wrong option, or a -C directory "
      "that\n"
      "cannot be entered; another number: \"Runtime error N at ...\" for a "
      "failed\n"
      "file operation (N the DOS error number; 5 for a CONFIG.DAT that may "
      "not be\n"
      "written; so 2 is also \"Runtime error 2\", a file not found). ";
  // The piece before ends in a space, not a line break, so these words finish its last line: 60
  // columns there and 14 here make 74, within the 79 the tests allow.
  text += windows ? "Ctrl-C ends it\n"
                    "with STATUS_CONTROL_C_EXIT (0xC000013A), nothing "
                    "saved.\n"
                  : "Ctrl-C ends it\n"
                    "by SIGINT (status 130 in the shell), nothing saved.\n";
  return text;
}
