// Inside platform/: the resolver of DOS-style names and its cache of
// directory listings, for the file layer. A name is looked at as spelled
// first; only one that is not there is searched for, in its directory's
// listing, read once and believed while the directory keeps the
// modification time it had then, with the program's own changes put into
// it as they happen. On a host whose names have no case (Windows) a name
// passes as it is.
#pragma once

#include <string>
#include <string_view>

#include "platform/files_host.h"

// What the resolver found out about a name: its host path, and for one
// that is missing, whether a current listing of its directory said so (the
// file can then be made without looking again: made exclusively, and
// NoteOwnChange puts it into the listing with dir_entry).
struct DosName {
  std::string path;
  bool exists = false;
  bool missing_by_listing = false;
  std::string dir;      // the directory part of path
  HostEntry dir_entry;  // its state at the lookup, when missing_by_listing
};
DosName ResolveDosName(std::string_view dos_name);

// The program itself has just made (made true) or removed the entry path:
// the listing of its directory, when there is one, takes it in. before is
// the directory's state from before the change; only a listing that was
// current then can take over the time the change gave the directory.
void NoteOwnChange(const std::string& path, const HostEntry* before, bool made);
// The directory's state before a change of path, for NoteOwnChange; false
// when it has no listing (nothing to keep up).
bool StateBeforeChange(const std::string& path, HostEntry& entry);
// The program has renamed from to to; before_* are the states of their
// directories from before (nullptr: no listing to keep up).
void NoteOwnRename(const std::string& from, const HostEntry* before_from,
                   const std::string& to, const HostEntry* before_to);
// The listing of path's directory is dropped: the next lookup there reads
// the directory again. For changes that pass through a temporary.
void ForgetListingOf(const std::string& path);
// Every listing and resolved directory, and the last directory that could
// not be read, dropped, as a new process starts.
void ForgetAllListings();
// A not-found error for path, when path lies in the directory a search
// last failed to read, is told as that read's error; other errors pass.
int ErrorOfUnreadDirectory(const std::string& path, int err);
