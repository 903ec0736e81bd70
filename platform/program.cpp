// The common start of every program: the command line, and the console's
// restore at exit and on signals.
#include "platform/program.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/errors.h"
#include "platform/problem_lines.h"
#include "platform/terminal.h"
#include "platform/version.h"

namespace {

// MatchLong gives these back spelled in full, so "--vers" reaches the comparisons in
// ParseCommandLine as "--version".
constexpr const char* kDirectory = "--directory";
constexpr const char* kHelp = "--help";
constexpr const char* kVersion = "--version";

// The C library's number (errno) for the first write to standard output
// that was not all taken (0: none yet); nothing is written after it.
int answer_write_error = 0;

// The state of one reading. help and version are flags of their own, apart from line.error,
// because which of them wins is decided only after the last argument.
struct Parse {
  CommandLine line;
  bool help = false;
  bool version = false;

  // Keeps the first mistake; a later one leaves the text as it is.
  void Fail(const std::string& what) {
    if (line.error.empty()) line.error = what;
  }
  // has_directory, not an empty string, tells whether a directory was given: "--directory=" gives
  // "" and still counts. A second one is a mistake and leaves the first in place.
  void SetDirectory(const std::string& dir) {
    if (line.has_directory) {
      Fail("option '-C' (--directory) may be given only once");
      return;
    }
    line.has_directory = true;
    line.directory = dir;
  }
};

// The long option that name (without its "=value") stands for: itself, or
// the one option it is the start of; "" when none, and then why in
// *error.
std::string MatchLong(const std::string& name,
                      const std::vector<std::string>& all, std::string* error) {
  std::vector<std::string> found;
  for (const std::string& option : all) {
    // An exact name wins at once, even where it is also the start of a longer option; only shorter
    // names are collected. With "--dry-run" in the list, "--dir" finds one option and "--d" two.
    if (option == name) return option;
    if (option.compare(0, name.size(), name) == 0) found.push_back(option);
  }
  if (found.size() == 1) return found[0];
  if (found.empty()) {
    *error = "unrecognized option '" + name + "'";
  } else {
    *error = "option '" + name + "' is ambiguous; possibilities:";
    for (const std::string& option : found) *error += " '" + option + "'";
  }
  return "";
}

// On Windows an argument such as "/?" or "/h" is an option, as cmd's own
// commands take them (no program takes an operand).
bool IsSlashOption(const std::string& arg) {
  // A lone "/" is too short and goes on to be an operand.
  return arg.size() >= 2 && arg[0] == '/';
}

// The one way the programs' start ends the process: before any work, with
// nothing to restore but the output to send.
[[noreturn]] void EndAtStart(int exit_code) {
  // std::exit also runs the atexit handlers, ConShutdown among them once StartProgram has
  // installed it.
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(exit_code);
}

}  // namespace

// Reads the whole line before it settles the action, so a mistake does not hide a later --help. It
// touches nothing outside its result, and windows is a parameter, so either host's rules can be
// tried on any host.
CommandLine ParseCommandLine(const std::vector<std::string>& args,
                             const std::vector<std::string>& options,
                             bool windows) {
  Parse p;
  std::vector<std::string> all = {kDirectory, kHelp, kVersion};
  all.insert(all.end(), options.begin(), options.end());
  // Marked by index, so that options come out in the order of the list and once each, however they
  // were typed.
  std::vector<bool> given(options.size(), false);
  bool only_operands = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Tested before the operands, since an argument starting with "/" would otherwise be taken for
    // one. After "--" it is an operand on Windows too.
    if (!only_operands && windows && IsSlashOption(arg)) {
      if (arg == "/?") {
        p.help = true;
      } else {
        p.Fail("unrecognized option '" + arg + "'");
      }
      continue;
    }
    // The size test makes a lone "-" an operand.
    if (only_operands || arg.size() < 2 || arg[0] != '-') {
      p.Fail("extra operand '" + arg + "'");
      continue;
    }
    if (arg == "--") {
      only_operands = true;
      continue;
    }
    if (arg[1] == '-') {
      // The first '=' splits the argument, so "--directory=a=b" gives "a=b". Without one, eq is
      // npos and substr takes the whole argument as the name.
      size_t eq = arg.find('=');
      std::string name = arg.substr(0, eq);
      std::string why;
      std::string option = MatchLong(name, all, &why);
      if (option.empty()) {
        p.Fail(why);
      } else if (option == kDirectory) {
        if (eq != std::string::npos) {
          p.SetDirectory(arg.substr(eq + 1));
        } else if (i + 1 < args.size()) {
          // The next argument is taken unread, whatever it looks like, and ++i keeps the loop from
          // reading it again as an option.
          p.SetDirectory(args[++i]);
        } else {
          p.Fail("option '--directory' requires an argument");
        }
      } else if (eq != std::string::npos) {
        p.Fail("option '" + option + "' doesn't allow an argument");
      } else if (option == kHelp) {
        p.help = true;
      } else if (option == kVersion) {
        p.version = true;
      } else {
        for (size_t k = 0; k < options.size(); ++k) {
          if (option == options[k]) given[k] = true;
        }
      }
      continue;
    }
    // Short options, run together or not; -C takes the rest of the
    // argument, or the next one.
    for (size_t c = 1; c < arg.size(); ++c) {
      char letter = arg[c];
      if (letter == 'h') {
        p.help = true;
      } else if (letter == 'V') {
        p.version = true;
      } else if (letter == 'C') {
        // In "-hCdir" c is 2 here, and the directory is what follows it, "dir".
        if (c + 1 < arg.size()) {
          p.SetDirectory(arg.substr(c + 1));
        } else if (i + 1 < args.size()) {
          p.SetDirectory(args[++i]);
        } else {
          p.Fail("option requires an argument -- 'C'");
        }
        // The rest of the argument was the directory's name, not more letters.
        break;
      } else {
        p.Fail(std::string("invalid option -- '") + letter + "'");
        // Letters after an unknown one are not read: "-Vq" still asks for the version, but "-qV"
        // is an error.
        break;
      }
    }
  }
  for (size_t k = 0; k < options.size(); ++k) {
    if (given[k]) p.line.options.push_back(options[k]);
  }
  // The order of these tests is the precedence. line.error may hold a text even when the action is
  // kHelp or kVersion.
  if (p.help) {
    p.line.action = CommandLine::kHelp;
  } else if (p.version) {
    p.line.action = CommandLine::kVersion;
  } else if (!p.line.error.empty()) {
    p.line.action = CommandLine::kUsageError;
  }
  return p.line;
}

void UsageError(const char* program_name, const std::string& what) {
  // Sent first, so that what was already written to standard output comes before the error's
  // lines.
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n%s\n", program_name, what.c_str(),
               HelpHint(program_name, HostIsWindows()).c_str());
  EndAtStart(2);
}

std::string VersionLine(const char* program_name) {
  return std::string(program_name) + " (Vigilorn) " + kProgramVersion + "\n";
}

bool WriteStandardOutput(std::string_view text) {
  // A later piece that got through would leave a gap in the answer.
  if (answer_write_error != 0) return false;
  // Cleared so that an old errno is not reported as this failure's reason; EIO stands in when the
  // library sets none.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
      std::fflush(stdout) == 0) {
    return true;
  }
  answer_write_error = errno != 0 ? errno : EIO;
  return false;
}

void ForgetAnswerWriteError() { answer_write_error = 0; }

int EndAnswer(int exit_code) {
  errno = 0;
  // The flush finds output that is still buffered and cannot be sent; ferror finds an earlier
  // failed write that did not go through WriteStandardOutput.
  if (answer_write_error == 0 &&
      (std::fflush(stdout) != 0 || std::ferror(stdout))) {
    answer_write_error = errno != 0 ? errno : EIO;
  }
  if (answer_write_error == 0) return exit_code;
  std::fprintf(stderr, "%s: write error: %s\n", ProblemProgramName(),
               std::strerror(answer_write_error));
  std::fflush(stderr);
  return 1;
}

// The name and the exit handlers come first, as each later step may end the process. The directory
// is entered last, after help, version and usage errors have ended the program.
std::vector<std::string> StartProgram(
    int argc, char** argv, const char* program_name,
    const std::string& help_text, std::initializer_list<const char*> options) {
  SetProblemProgramName(program_name);
  ConInstallExitHandlers();
  // With argc 0 there is no program name to skip, and the range is empty.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  CommandLine line = ParseCommandLine(
      args, std::vector<std::string>(options.begin(), options.end()),
      HostIsWindows());
  switch (line.action) {
    case CommandLine::kHelp:
      WriteStandardOutput(help_text);
      if (help_text.empty() || help_text.back() != '\n') {
        WriteStandardOutput("\n");
      }
      // EndAtStart does not return, so no case falls into the next. EndAnswer runs first and turns
      // 0 into 1 when the text was not all taken.
      EndAtStart(EndAnswer(0));
    case CommandLine::kVersion:
      WriteStandardOutput(VersionLine(program_name));
      EndAtStart(EndAnswer(0));
    case CommandLine::kUsageError:
      UsageError(program_name, line.error);
    case CommandLine::kRun:
      break;
  }
  // An empty directory that was given is tried too, not skipped.
  if (line.has_directory && !ChangeCurrentDirectory(line.directory)) {
    std::fprintf(stderr, "%s: cannot change to directory '%s': %s\n",
                 program_name, line.directory.c_str(),
                 LastHostErrorText().c_str());
    EndAtStart(2);
  }
  return line.options;
}

// Compares whole names; an abbreviation typed by the user is already the full name in
// StartProgram's answer.
bool HasOption(const std::vector<std::string>& options, const char* option) {
  return std::find(options.begin(), options.end(), option) != options.end();
}

// Settled when the program is built, not when it runs.
bool HostIsWindows() {
#ifdef _WIN32
  return true;
#else
  return false;
#endif
}

std::string HelpHint(const char* program_name, bool windows) {
  return std::string("Try '") + program_name + (windows ? " /?" : " --help") +
         "' for more information.";
}

std::string CommonOptionsHelp(bool windows) {
  std::string text =
      "  -C, --directory=DIR  start in DIR, as if started there (the "
      "Vigilorn\n"
      "                       directory); given once, with any other option\n";
  // Only this line differs between hosts; "/?" is listed just where ParseCommandLine accepts it.
  text += windows ? "  -h, --help, /?       show this help\n"
                  : "  -h, --help           show this help\n";
  text +=
      "  -V, --version        show the version\n"
      "\n"
      "The options are this version's own: the DOS programs took none, and "
      "the\n"
      "screens are as they were.\n";
  return text;
}
