// vglconv --help, for each host.
#include "upgrade/vglconv_help.h"

#include "platform/program.h"

// Joins fixed text with the parts that depend on the host, chosen by the flag and not at compile
// time; main builds it on every run, before the directory lock is taken.
std::string VglconvHelp(bool windows) {
  std::string text =
      "Usage: vglconv [-C DIR] [-h | -V]\n"
      "\n"
      "Run in the Vigilorn directory (or name that directory with -C) to "
      "convert a\n"
      "CONFIG.DAT of the earliest form (five lines) to the first seven lines "
      "of\n"
      "version 3.0's form; then run vglinst. It shows nothing; a failure "
      "leaves the\n"
      "file as it was.\n"
      "\n"
      "Options:\n";
  text += CommonOptionsHelp(windows);
  // The statuses repeat what other code returns and must change with it: RunVglconv gives 1 both
  // for a taken directory and for a false ConvertSettings, and 106 is kInvalidNumericFormat.
  text +=
      "\n"
      "Files: CONFIG.DAT in the Vigilorn directory.\n"
      "\n"
      "Exit status: 0 converted; 1 CONFIG.DAT is already in version 3.0's "
      "form, or\n"
      "another Vigilorn program is open in the directory; 2 a wrong option, a "
      "-C\n"
      "directory that cannot be entered, or \"Runtime error 2\": no "
      "CONFIG.DAT; 106\n"
      "line 2 is not a number; another number: \"Runtime error N at ...\" "
      "for a\n"
      "failed file operation (N the DOS error number). ";
  // The text so far ends in a blank, not a line break, so this sentence continues its last line:
  // 48 characters plus 24 for SIGINT makes 72.
  text += windows ? "Ctrl-C ends it with\n"
                    "STATUS_CONTROL_C_EXIT (0xC000013A).\n"
                  : "Ctrl-C ends it by SIGINT\n"
                    "(status 130 in the shell).\n";
  return text;
}
