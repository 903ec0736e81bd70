// The Vigilorn directory that LORD's MAINT.BAT changes to before it runs
// VIGILORN.EXE, as vglsetup and vglinst ask for it: the answer made into a
// directory that the block can name, or the reason it cannot.
#pragma once

#include <string>

enum class ProgramDirIs {
  kFine,       // can go into the block
  kHostPath,   // a path of this host ("/srv/..."), which DOS cannot run
  kUnc,        // "\\server\share": no current directory for DOS or CMD
  kMissing,    // no such directory
  kNotHere,    // a directory, but not the one the program runs in
  kNoProgram,  // this directory, but without VIGILORN.EXE for MAINT.BAT to run
};

struct ProgramDirAnswer {
  std::string Dir;  // as it is to be stored
  ProgramDirIs Is = ProgramDirIs::kFine;
};

// Makes the typed answer a directory: a trailing "\VIGILORN.EXE" and then one
// trailing backslash taken off, an empty answer the current directory, a
// relative one made full; stored upper-cased (a host path as typed where the
// host's names have case). Then judges it. Where host paths start with "/",
// LORD's MAINT.BAT can only be run by a DOS in an emulator, so a DOS path
// is the emulator's and cannot be checked here; on a host of DOS paths the
// directory must be there and be this one.
ProgramDirAnswer CheckProgramDir(const std::string& typed);

// A typed directory made full as the settings keep it: a relative path
// ("..\LORD", "../lord") from the current directory, its "." and ".."
// parts resolved; an empty text, a path with a drive, a UNC path and one
// from the root stay as typed.
std::string FullDirectory(const std::string& typed);

// Says on the screen why LORD's MAINT.BAT gets no block for this LORD
// directory (LordDirForBlock), with the other ways to start the nightly
// run, and waits for Enter.
void TellNoMaintBlock(const std::string& lord_path);

// Asks with prompt (ClassWrite in colour) and LineInput from initial, at most
// 80 characters, until the answer can be stored: a UNC path is told and
// asked again, a directory that is missing, not this one or without
// VIGILORN.EXE is told and kept when typed again. A host path is told with the
// other ways to start the nightly run; the result is then false and dir
// unchanged.
bool AskProgramDirUntilFit(const char* prompt, int colour,
                           const std::string& initial, std::string& dir);
