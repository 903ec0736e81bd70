// vigilorn --help, for each host.
#include "nightly/vigilorn_help.h"

#include "platform/program.h"

// Builds the whole help text in one string, appended in the order it is printed, and returns it
// without printing it. The host is chosen by the argument at run time and not by the preprocessor,
// so one build can give both versions, as packaging/help_text.cpp does. The argument decides the
// scheduling advice and the closing lines on Ctrl-C and colours, and is passed on to
// CommonOptionsHelp.
std::string VigilornHelp(bool windows) {
  // Adjacent literals are joined as they stand, so a printed line ends only at \n: "the " and
  // "realm by\n" print as one line, and the space before the closing quote must stay.
  std::string text =
      "Usage: vigilorn [-C DIR] [--dry-run] [-h | -V]\n"
      "\n"
      "The nightly run of Vigilorn. It warns every LORD player above the\n"
      "experience threshold, counts his playing days down and applies the\n"
      "penalties set with vglsetup; players hear of it by LORD mail, the "
      "realm by\n"
      "LORD's daily news, the sysop by VIGILORN.LOG. It reads no keys.\n"
      "\n"
      "Start it in the Vigilorn directory (or name that directory with -C), "
      "once a\n"
      "day, right after LORD's daily maintenance and when nobody is playing.\n";
  if (windows) {
    // The caret continues the command on the next line in cmd, and the printed quotes keep the
    // program and its -C option together as the one value of /tr.
    text +=
        "LORD's MAINT.BAT can run it (vglsetup's maintenance option adds the "
        "lines);\n"
        "else a daily task of the Task Scheduler, or a BBS timed event:\n"
        "  schtasks /create /tn Vigilorn /sc daily /st 00:30 ^\n"
        "    /tr \"C:\\DOORS\\VGL\\VIGILORN.EXE -C C:\\DOORS\\VGL\"\n";
  } else {
    // In the crontab line, 30 0 is minute 30 of hour 0, daily at 00:30. Only standard output is
    // discarded, so problems, which go to standard error, still reach cron.
    text +=
        "LORD's MAINT.BAT can run it (vglsetup's maintenance option); else "
        "cron, a\n"
        "systemd timer (vigilorn.service and vigilorn.timer in the "
        "documentation's\n"
        "contrib/) or a BBS timed event. A crontab line:\n"
        "  30 0 * * * /usr/bin/vigilorn -C /srv/bbs/vigilorn >/dev/null\n";
  }
  text +=
      "Problems go to standard error, one line each, and to VIGILORN.LOG. "
      "While\n"
      "another Vigilorn program holds the directory it waits up to 60 "
      "seconds,\n"
      "and on a terminal one line says for whom it waits.\n"
      "\n"
      "Options:\n"
      "  --dry-run            run the night as it would run, in plain text, "
      "then show,\n"
      "                       file by file (PLAYER.DAT, VIGILORN.DAT, the "
      "mail files,\n"
      "                       LOGNOW.TXT, VIGILORN.LOG), what a real run "
      "would change:\n"
      "                       each record by player index and name, each "
      "changed field\n"
      "                       with its old and new value, and the messages, "
      "stories\n"
      "                       and log entries added; nothing on disk is "
      "changed\n";
  // Continues the option list begun with --dry-run, so it must stay directly behind it.
  text += CommonOptionsHelp(windows);
  // The limits are typed out here, so they must be kept in step with ThresholdInRange and
  // kMaxWarnEntries by hand.
  text +=
      "\n"
      "Files: CONFIG.DAT, VIGILORN.DAT, VIGILORN.LOG and, while a run "
      "changes\n"
      "files, VIGILORN.JNL in the Vigilorn directory; PLAYER.DAT, MailN.DAT,\n"
      "LOGNOW.TXT and MAINT.BAT in LORD's directory (line 1 of CONFIG.DAT). "
      "A run\n"
      "that was stopped is finished by the next one.\n"
      "\n"
      "Exit status: 0 the night was run (problems with a mail, news or log "
      "file\n"
      "are reported and the run goes on); 1 it could not be run (CONFIG.DAT\n"
      "missing or unreadable, PLAYER.DAT missing or unusable, line 2 of "
      "CONFIG.DAT\n"
      "not a number, line 7 (the threshold) beyond 2,147,483,647, "
      "VIGILORN.DAT\n"
      "holding more than 1,048,576 entries, the most a warning list holds, "
      "or that\n"
      "many with a player needing a new one, the directory held by another "
      "Vigilorn\n"
      "program for 60 seconds); 2 a wrong option, or a -C directory that "
      "cannot be\n"
      "entered; another number: \"Runtime error N at ...\" for a failed "
      "read of\n"
      "VIGILORN.DAT or a failed write of PLAYER.DAT, VIGILORN.DAT or "
      "VIGILORN.JNL,\n"
      "N being the DOS error number (so 2 is also \"Runtime error 2\", a "
      "file not\n"
      "found). ";
  // The text so far ends in a space without \n, so this sentence continues its line. A shell
  // reports 128 plus the signal number, and SIGINT is 2, hence 130.
  text += windows ? "Ctrl-C ends it with STATUS_CONTROL_C_EXIT "
                    "(0xC000013A).\n"
                  : "Ctrl-C ends it by SIGINT (status 130 in the shell).\n";
  text += windows ? "NO_COLOR turns colours off.\n"
                  : "NO_COLOR turns colours off; TERM=dumb gives plain text.\n";
  return text;
}
