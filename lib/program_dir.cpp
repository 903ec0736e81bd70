// The Vigilorn directory for LORD's MAINT.BAT: the typed answer made full and
// judged, and the question asked until the answer can go into the block.
#include "lib/program_dir.h"

#include <vector>

#include "lib/console.h"
#include "lib/file_exists.h"
#include "lib/input.h"
#include "lib/maint_block.h"
#include "lib/text.h"
#include "platform/files.h"
#include "platform/terminal.h"

namespace {

// Turns a typed directory into one that MAINT.BAT can change to, or into the reason it cannot.
// CheckProgramDir strips the program's name, makes the rest full through FullDirectory and returns
// the stored form with a verdict, printing nothing itself. AskProgramDirUntilFit acts on that
// verdict: it keeps the answer, asks again, or gives up on a host path after TellHostPath.
// TellNoMaintBlock stands apart from that loop and explains a LORD directory that gets no block.
constexpr const char* kProgramName = "\\VIGILORN.EXE";

bool EndsWithCaseless(const std::string& text, const std::string& end) {
  // The size test has to come first: for a text shorter than end the subtraction would wrap round
  // and substr would throw.
  return text.size() >= end.size() &&
         UpperCase(text.substr(text.size() - end.size())) == UpperCase(end);
}

// A path that names its place without the current directory: a drive, a
// backslash or slash in front.
bool IsFullPath(const std::string& path) {
  return !DosDriveOf(path).empty() ||
         (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

// "/a/./b/../c" as "/a/c": the parts "." and ".." of a path of this host
// resolved by their text.
std::string WithoutDotParts(const std::string& path) {
  std::vector<std::string> parts;
  // Begins behind the leading slash without looking at it; FullDirectory calls this only for a
  // path that has one.
  size_t start = 1;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part == "..") {
      // At the root ".." has nothing to take away, so "/../a" gives "/a".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      // Doubled and trailing slashes yield empty parts, which are dropped here: "/a//b/" becomes
      // "/a/b".
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string& part : parts) result += "/" + part;
  // "/a/.." leaves no parts at all, and the root must still be named.
  return result.empty() ? "/" : result;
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

std::string FullDirectory(const std::string& typed) {
  if (typed.empty() || IsFullPath(typed) || IsUncPath(typed)) return typed;
  const std::string full = AbsoluteHostPath(typed);
  // A result without a leading slash, an empty one included, goes back as AbsoluteHostPath gave
  // it, since WithoutDotParts splits at "/" only.
  return !full.empty() && full[0] == '/' ? WithoutDotParts(full) : full;
}

void TellNoMaintBlock(const std::string& lord_path) {
  ConEndLine();
  // Only a UNC path can be helped by mapping a drive letter; any other verdict gets the ways to
  // start the nightly run directly.
  if (LordDirForBlock(lord_path) == LordDirIs::kUnc) {
    ClassWriteLn(
        "DOS Cannot Change Back To A UNC Path After VIGILORN.EXE: Map A Drive",
        14);
    ClassWriteLn(
        "Letter To LORD's Directory (NET USE L: \\\\SERVER\\SHARE) And Give",
        14);
    ClassWriteLn(
        "LORD's Path On That Drive (vglsetup, Option A). Until Then Vigilorn",
        14);
    ClassWriteLn("Adds No Lines To MAINT.BAT.", 14);
  } else {
    // The lines for cron and the timed event name the directory this program runs in, not LORD's.
    const std::string here = AbsoluteHostPath(".");
    ClassWriteLn("LORD's MAINT.BAT Runs Under DOS, Which Cannot Change Back To",
                 14);
    ColorWriteLn(lord_path, 15);
    ClassWriteLn(
        "After VIGILORN.EXE, So Vigilorn Adds No Lines To It. Start The", 14);
    ClassWriteLn(
        "Nightly Run Once A Day, Just After LORD's Maintenance, Instead:", 14);
    ColorWriteLn(
        "  cron:         30 0 * * * vigilorn -C " + here + " >/dev/null", 15);
    ColorWriteLn(
        "  systemd:      vigilorn.service and vigilorn.timer "
        "(contrib/)",
        15);
    ColorWriteLn("  timed event:  vigilorn -C " + here, 15);
    ClassWriteLn("(README.md, \"Installing beside LORD\").", 14);
  }
  ConEndLine();
  WaitForEnter(true);
}

ProgramDirAnswer CheckProgramDir(const std::string& typed) {
  std::string dir = typed;
  // The bare name has no slash in front, so the test for the endings below would not catch it.
  if (UpperCase(dir) == "VIGILORN.EXE") dir.clear();
  if (EndsWithCaseless(dir, kProgramName) ||
      EndsWithCaseless(dir, "/VIGILORN.EXE")) {
    // Both endings are 13 characters long, so one length serves for either: "C:\VGL\VIGILORN.EXE"
    // becomes "C:\VGL".
    dir.resize(dir.size() - std::string(kProgramName).size());
  }
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  ProgramDirAnswer answer;
  // Judged before PathAsStored is reached, so a UNC path is returned in the case it was typed in.
  if (IsUncPath(dir)) {
    answer.Dir = dir;
    answer.Is = ProgramDirIs::kUnc;
    return answer;
  }
  dir = dir.empty() ? AbsoluteHostPath(".") : FullDirectory(dir);
  answer.Dir = PathAsStored(dir);
  if (HostNamesHaveCase()) {
    // A DOS path here is the emulator's: written as it is.
    if (!dir.empty() && dir[0] == '/') answer.Is = ProgramDirIs::kHostPath;
    return answer;
  }
  // A current directory that holds VIGILORN.EXE sets nothing here and keeps kFine, the value a
  // ProgramDirAnswer starts with.
  switch (WhereDirectoryIs(dir)) {
    case DirectoryIs::kMissing:
      answer.Is = ProgramDirIs::kMissing;
      break;
    case DirectoryIs::kOther:
      answer.Is = ProgramDirIs::kNotHere;
      break;
    case DirectoryIs::kCurrent:
      // MAINT.BAT runs it from here; without it the night fails there.
      if (!FileExists(dir + kProgramName)) answer.Is = ProgramDirIs::kNoProgram;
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
        // told is left alone, so a UNC path is refused however often it is typed, and a directory
        // told before it can still be confirmed after it.
        break;
      case ProgramDirIs::kMissing:
      case ProgramDirIs::kNotHere:
      case ProgramDirIs::kNoProgram:
        // Compares the stored forms. These three verdicts arise only where paths are upper-cased,
        // so "c:\vgl" and then "C:\VGL\" count as the same answer given twice.
        if (answer.Dir == told) {
          dir = answer.Dir;
          return true;
        }
        // Only the latest directory is remembered: after A, then B, typing A is told once more
        // instead of kept.
        told = answer.Dir;
        ClassWriteLn(answer.Is == ProgramDirIs::kMissing
                         ? "There Is No Such Directory."
                     : answer.Is == ProgramDirIs::kNotHere
                         ? "That Is Not The Directory This Program Runs In."
                         : "There Is No VIGILORN.EXE In That Directory.",
                     14);
        ClassWriteLn("Type It Again To Keep It, Or Give Another.", 14);
        break;
    }
    start = typed;
  }
}
