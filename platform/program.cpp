// The common start of every program: the command line, and the console's
// restore at exit and on signals.
#include "platform/program.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/problems.h"
#include "platform/terminal.h"
#include "platform/version.h"

std::string StartProgram(int argc, char** argv, const char* program_name,
                         const char* help_text,
                         std::initializer_list<const char*> options) {
  SetProblemProgramName(program_name);
  ConInstallExitHandlers();
  if (argc <= 1) return "";
  if (argc == 2) {
    for (const char* option : options) {
      if (std::strcmp(argv[1], option) == 0) return option;
    }
  }
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(help_text, stdout);
    size_t n = std::strlen(help_text);
    if (n == 0 || help_text[n - 1] != '\n') std::fputc('\n', stdout);
    std::fflush(stdout);
    std::exit(0);
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs("Vigilorn " VGL_VERSION "\n", stdout);
    std::fflush(stdout);
    std::exit(0);
  }
  std::string choices;
  for (const char* option : options) choices += std::string(option) + " | ";
  std::fprintf(stderr, "usage: %s [%s--help | --version]\n", program_name,
               choices.c_str());
  std::exit(2);
}
