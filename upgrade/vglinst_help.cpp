// vglinst --help, for each host.
#include "upgrade/vglinst_help.h"

#include "platform/program.h"
#include "platform/version.h"

std::string VglinstHelp(bool windows) {
  std::string text =
      "Usage: vglinst [-C DIR] [-h | -V]\n"
      "\n"
      "Run in the Vigilorn directory (or name that directory with -C) after\n"
      "installing version " +
      std::string(kProgramVersion) +
      " over an earlier version (after vglconv). "
      "Converts\n"
      "VIGILORN.DAT to the new form, taking each player's real name from "
      "LORD's\n"
      "PLAYER.DAT, adds the new settings to CONFIG.DAT and, when LORD has a\n"
      "MAINT.BAT, asks for the Vigilorn directory and adds the lines that "
      "run\n"
      "VIGILORN.EXE from it. After a run that stopped, run it again: it "
      "finishes\n"
      "what was left.\n";
  text += windows ? ""
                  : "No lines go to MAINT.BAT for LORD's host path, which "
                    "DOS cannot change\n"
                    "back to: start vigilorn from cron or a systemd timer "
                    "instead.\n";
  text +=
      "\n"
      "Options:\n";
  text += CommonOptionsHelp(windows);
  text +=
      "\n"
      "Files: VIGILORN.DAT, CONFIG.DAT and T$E$M$P.TMP in the Vigilorn "
      "directory;\n"
      "LORD's PLAYER.DAT (read) and MAINT.BAT. The earlier list's form is in "
      "the\n";
  text += windows ? "manual page's section EARLIER WARNING LIST, in "
                    "README.TXT.\n"
                  : "manual page (man vglinst), section EARLIER WARNING "
                    "LIST.\n";
  text +=
      "\n"
      "Exit status: 0 upgraded, or already upgraded; 1 not started in the\n"
      "Vigilorn directory, the list is not an earlier version's, another "
      "Vigilorn\n"
      "program is open in the directory, or the input ended; 2 a wrong "
      "option, or\n"
      "a -C directory that cannot be entered; another number: \"Runtime "
      "error N at\n"
      "...\" for a failed file operation (N the DOS error number; so 2 is "
      "also\n"
      "\"Runtime error 2\", a file not found). ";
  text += windows ? "Ctrl-C ends it with\n"
                    "STATUS_CONTROL_C_EXIT (0xC000013A).\n"
                  : "Ctrl-C ends it by SIGINT\n"
                    "(status 130 in the shell).\n";
  return text;
}
