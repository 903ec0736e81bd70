// vgl_help_text HOST PROGRAM: the help text that PROGRAM's build for HOST
// (posix or windows) prints, for what is shipped beside the programs (the
// Windows zip's README.TXT) and for the tests of the Windows build.
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/vgledit_help.h"
#include "nightly/vigilorn_help.h"
#include "setup/vglsetup_help.h"
#include "upgrade/vglconv_help.h"
#include "upgrade/vglinst_help.h"

int main(int argc, char** argv) {
  const struct {
    const char* name;
    std::string (*help)(bool windows);
  } programs[] = {
      {"vigilorn", VigilornHelp}, {"vglsetup", VglsetupHelp},
      {"vgledit", VgleditHelp},   {"vglinst", VglinstHelp},
      {"vglconv", VglconvHelp},
  };
  if (argc == 3 && (std::strcmp(argv[1], "posix") == 0 ||
                    std::strcmp(argv[1], "windows") == 0)) {
    bool windows = std::strcmp(argv[1], "windows") == 0;
    for (const auto& p : programs) {
      if (std::strcmp(argv[2], p.name) != 0) continue;
      std::string text = p.help(windows);
      std::fwrite(text.data(), 1, text.size(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
  }
  std::fputs(
      "usage: vgl_help_text posix|windows "
      "vigilorn|vglsetup|vgledit|vglinst|vglconv\n",
      stderr);
  return 2;
}
