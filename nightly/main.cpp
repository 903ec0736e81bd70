// vigilorn: the nightly run that LORD's daily maintenance starts.
#include "nightly/nightly_run.h"
#include "platform/program.h"

static const char* kHelp =
    "Usage: vigilorn [--dry-run | --help | --version]\n"
    "\n"
    "The nightly run of Vigilorn. It warns every LORD player above the\n"
    "experience threshold, counts his playing days down and applies the\n"
    "penalties set with vglsetup; players hear of it by LORD mail, the realm "
    "by\n"
    "LORD's daily news, the sysop by VIGILORN.LOG. It reads no keys.\n"
    "\n"
    "Start it from the Vigilorn directory, once a day, right after LORD's "
    "daily\n"
    "maintenance and when nobody is playing: from LORD's MAINT.BAT "
    "(vglsetup's\n"
    "maintenance option), or from cron, a systemd timer or a BBS timed event:\n"
    "  30 0 * * * cd /srv/bbs/vigilorn && /usr/bin/vigilorn >/dev/null\n"
    "Problems go to standard error, one line each, and to VIGILORN.LOG.\n"
    "\n"
    "Options:\n"
    "  --dry-run  run the night as it would run, in plain text, and say what "
    "it\n"
    "             would write to each file; nothing on disk is changed\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "\n"
    "Files: CONFIG.DAT, VIGILORN.DAT, VIGILORN.LOG and, while a run changes\n"
    "files, VIGILORN.JNL in the Vigilorn directory; PLAYER.DAT, MailN.DAT,\n"
    "LOGNOW.TXT and MAINT.BAT in LORD's directory (line 1 of CONFIG.DAT). A "
    "run\n"
    "that was stopped is finished by the next one.\n"
    "\n"
    "Exit status: 0 the night was run (problems with a mail, news or log file\n"
    "are reported and the run goes on); 1 it could not be run (CONFIG.DAT\n"
    "missing or unreadable, PLAYER.DAT missing or unusable, line 2 of "
    "CONFIG.DAT\n"
    "not a number, the directory held by another Vigilorn program for 60\n"
    "seconds); 2 a wrong option; another number: \"Runtime error N at ...\" "
    "for a\n"
    "failed write of PLAYER.DAT or VIGILORN.DAT, N being the DOS error "
    "number.\n"
    "NO_COLOR turns colours off; TERM=dumb gives plain text.\n";

int main(int argc, char** argv) {
  std::string option =
      StartProgram(argc, argv, "vigilorn", kHelp, {"--dry-run"});
  return RunNightly(option == "--dry-run");
}
