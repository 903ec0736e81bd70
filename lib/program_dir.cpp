// The Vigilorn directory for LORD's MAINT.BAT: the typed answer made full and
// judged, and the question asked until the answer can go into the block.
#include "lib/program_dir.h"

#include "lib/console.h"
#include "lib/input.h"
#include "lib/maint_block.h"
#include "lib/text.h"
#include "platform/files.h"
#include "platform/terminal.h"

namespace {

constexpr const char* kProgramName = "\\VIGILORN.EXE";

bool EndsWithCaseless(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         UpperCase(text.substr(text.size() - end.size())) == UpperCase(end);
}

// A path that names its place without the current directory: a drive, a
// backslash or slash in front.
bool IsFullPath(const std::string& path) {
  return !DosDriveOf(path).empty() ||
         (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

void TellHostPath(const std::string& dir) {
  ConEndLine();
  ClassWriteLn("LORD's MAINT.BAT Runs Under DOS, Which Cannot Change To", 14);
  ColorWriteLn(dir, 15);
  ClassWriteLn("Start The Nightly Run From cron Or A systemd Timer Instead",
               14);
  ClassWriteLn("(README.md, \"vigilorn: the nightly run\"). For LORD In A DOS",
               14);
  ClassWriteLn("Emulator, Give The Emulator's DOS Path Of This Directory.", 14);
  ConEndLine();
  WaitForEnter(true);
}

}  // namespace

ProgramDirAnswer CheckProgramDir(const std::string& typed) {
  std::string dir = typed;
  if (UpperCase(dir) == "VIGILORN.EXE") dir.clear();
  if (EndsWithCaseless(dir, kProgramName) ||
      EndsWithCaseless(dir, "/VIGILORN.EXE")) {
    dir.resize(dir.size() - std::string(kProgramName).size());
  }
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  ProgramDirAnswer answer;
  if (IsUncPath(dir)) {
    answer.Dir = dir;
    answer.Is = ProgramDirIs::kUnc;
    return answer;
  }
  if (dir.empty() || !IsFullPath(dir)) {
    dir = AbsoluteHostPath(dir.empty() ? "." : dir);
  }
  answer.Dir = PathAsStored(dir);
  if (HostNamesHaveCase()) {
    // A DOS path here is the emulator's: written as it is.
    if (!dir.empty() && dir[0] == '/') answer.Is = ProgramDirIs::kHostPath;
    return answer;
  }
  switch (WhereDirectoryIs(dir)) {
    case DirectoryIs::kMissing:
      answer.Is = ProgramDirIs::kMissing;
      break;
    case DirectoryIs::kOther:
      answer.Is = ProgramDirIs::kNotHere;
      break;
    case DirectoryIs::kCurrent:
      break;
  }
  return answer;
}

bool AskProgramDirUntilFit(const char* prompt, int colour,
                           const std::string& initial, std::string& dir) {
  std::string start = initial;
  std::string told;  // a directory told as missing or elsewhere
  for (;;) {
    ClassWrite(prompt, colour);
    const std::string typed = LineInput(start, 80);
    const ProgramDirAnswer answer = CheckProgramDir(typed);
    switch (answer.Is) {
      case ProgramDirIs::kFine:
        dir = answer.Dir;
        return true;
      case ProgramDirIs::kHostPath:
        TellHostPath(answer.Dir);
        return false;
      case ProgramDirIs::kUnc:
        ClassWriteLn(
            "DOS Cannot Change To A UNC Path: Map A Drive Letter To It", 14);
        ClassWriteLn(
            "(NET USE V: \\\\SERVER\\SHARE) And Give The Path On That "
            "Drive.",
            14);
        break;
      case ProgramDirIs::kMissing:
      case ProgramDirIs::kNotHere:
        if (answer.Dir == told) {
          dir = answer.Dir;
          return true;
        }
        told = answer.Dir;
        ClassWriteLn(answer.Is == ProgramDirIs::kMissing
                         ? "There Is No Such Directory."
                         : "That Is Not The Directory This Program Runs In.",
                     14);
        ClassWriteLn("Type It Again To Keep It, Or Give Another.", 14);
        break;
    }
    start = typed;
  }
}
