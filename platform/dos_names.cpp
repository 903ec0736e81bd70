// The resolver of DOS-style names: each part of a name found whatever its
// case, with a cache of directory listings kept up by the program's own
// changes (see files.h's top comment). It reaches the host only through
// files_host.h's questions about names.
#include "platform/dos_names.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/files.h"

namespace {

unsigned char UpperAscii(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

// Names compared and hashed as DOS compares them: ASCII letters without
// case, every other byte as it is.
struct CaselessHash {
  size_t operator()(const std::string& s) const {
    uint64_t h = 1469598103934665603ull;  // FNV-1a, 64-bit on every host
    for (char c : s) {
      h ^= UpperAscii(static_cast<unsigned char>(c));
      h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
  }
};
struct CaselessEqual {
  bool operator()(const std::string& a, const std::string& b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (UpperAscii(static_cast<unsigned char>(a[i])) !=
          UpperAscii(static_cast<unsigned char>(b[i]))) {
        return false;
      }
    }
    return true;
  }
};

// The names of one directory as the resolver last read them. A listing is
// trusted while the directory (the same one: device and inode) keeps the
// modification time that stat gave right before it was read; the program's
// own changes (a file it made, renamed or removed) are put into it, and the
// time they gave the directory is taken over. Another program's change
// moves the time, and the next lookup reads the directory again.
struct DirListing {
  uint64_t dev = 0;
  uint64_t ino = 0;
  int64_t mtime_ns = 0;
  // Read in the same clock tick as the directory's last change: a further
  // change in that tick would not move the time, so a name missing from it
  // is not believed until a later reading.
  bool racy = false;
  std::unordered_multiset<std::string, CaselessHash, CaselessEqual> names;
};

// Directory (as the resolver spells it: "" for the current one, else ending
// in '/') -> its listing. Keyed by spelling, checked by device and inode, so
// a change of the current directory or a directory put in another's place
// is noticed.
std::unordered_map<std::string, DirListing> listings;
// A directory part as spelled (ending in '/') -> that directory as it
// really is, for names whose directory is not there as spelled.
std::unordered_map<std::string, std::string> resolved_dirs;
long directory_scans = 0;
// The last directory a search could not read, and the host's error: a name
// in it that then seems missing is told as the failed read it was.
struct ScanFailure {
  std::string dir;
  int err = 0;
} scan_failure;

const char* DirArg(const std::string& dir) {
  return dir.empty() ? "." : dir.c_str();
}

// Reads dir into listing; st is the directory's stat taken just before.
bool ScanDirectory(const std::string& dir, const HostEntry& st,
                   DirListing& listing) {
  listing = DirListing();
  std::vector<std::string> names;
  int err = HostListDirectory(dir, names);
  if (err == 0) ++directory_scans;
  for (std::string& name : names) listing.names.insert(std::move(name));
  if (err != 0) {
    scan_failure = {dir, err};
    return false;
  }
  if (scan_failure.err != 0 && scan_failure.dir == dir) scan_failure = {};
  listing.dev = st.device;
  listing.ino = st.inode;
  listing.mtime_ns = st.mtime_ns;
  listing.racy = HostTimeIsRacy(st.mtime_ns);
  return true;
}

bool ListingCurrent(const DirListing& listing, const HostEntry& st) {
  return listing.dev == st.device && listing.ino == st.inode &&
         listing.mtime_ns == st.mtime_ns;
}

// The spelling of name in the listing: name itself when it is there as
// spelled, else the first in byte order of the names equal to it but for
// case (so the choice never depends on the order the directory lists them
// in); "" when none.
std::string SpellingIn(const DirListing& listing, const std::string& name) {
  auto [from, to] = listing.names.equal_range(name);
  const std::string* best = nullptr;
  for (auto it = from; it != to; ++it) {
    if (*it == name) return name;
    if (best == nullptr || *it < *best) best = &*it;
  }
  return best == nullptr ? "" : *best;
}

// The entry of dir whose name equals name but for case, or "" when none.
// st is the directory's stat, taken now.
std::string FindIgnoringCase(const std::string& dir, const HostEntry& st,
                             const std::string& name) {
  auto it = listings.find(dir);
  if (it != listings.end() && ListingCurrent(it->second, st)) {
    std::string real = SpellingIn(it->second, name);
    if (!real.empty() || !it->second.racy) return real;
  }
  DirListing& listing = listings[dir];
  if (!ScanDirectory(dir, st, listing)) {
    listings.erase(dir);
    return "";
  }
  return SpellingIn(listing, name);
}

// Splits a host path into its directory part (ending in '/', or "") and the
// last part.
void SplitLast(const std::string& path, std::string& dir, std::string& base) {
  size_t slash = path.find_last_of('/');
  dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  base = slash == std::string::npos ? path : path.substr(slash + 1);
}

bool PlainPart(const std::string& part) {
  return !part.empty() && part != "." && part != "..";
}

// A name that is not there as spelled: each part found whatever its case,
// from the last directory that is there as spelled on.
DosName ResolveMissing(const std::string& name) {
  DosName r;
  std::string dir, base;
  SplitLast(name, dir, base);
  HostEntry st;
  if (!dir.empty() && dir != "/" && !HostStat(dir, true, st)) {
    std::string head = dir.substr(0, dir.size() - 1);
    DosName up = ResolveMissing(head);
    if (!up.exists) {
      r.path = up.path + "/" + base;
      return r;
    }
    dir = up.path + "/";
    if (!HostStat(dir, true, st)) {
      r.path = dir + base;
      return r;
    }
  } else if (dir.empty() || dir == "/") {
    if (!HostStat(DirArg(dir), true, st)) {
      r.path = name;
      return r;
    }
  }
  r.dir = dir;
  if (!PlainPart(base)) {
    r.path = dir + base;
    HostEntry there;
    r.exists = HostStat(r.path, false, there);
    return r;
  }
  std::string real = FindIgnoringCase(dir, st, base);
  r.exists = !real.empty();
  r.missing_by_listing = real.empty();
  r.dir_entry = st;
  r.path = dir + (real.empty() ? base : real);
  return r;
}

DosName ResolveCased(std::string_view dos_name) {
  std::string name(dos_name);
  std::replace(name.begin(), name.end(), '\\', '/');
  std::string dir, base;
  SplitLast(name, dir, base);
  if (PlainPart(base)) {
    // A directory already listed: one stat of it tells whether the listing
    // still holds, and the listing then answers.
    auto known = resolved_dirs.find(dir);
    const std::string& real_dir =
        known == resolved_dirs.end() ? dir : known->second;
    auto it = listings.find(real_dir);
    HostEntry st;
    if (it != listings.end() && HostStat(DirArg(real_dir), true, st) &&
        st.directory) {
      std::string real = FindIgnoringCase(real_dir, st, base);
      DosName r;
      r.dir = real_dir;
      r.exists = !real.empty();
      r.missing_by_listing = real.empty();
      r.dir_entry = st;
      r.path = real_dir + (real.empty() ? base : real);
      return r;
    }
  }
  DosName r;
  HostEntry st;
  if (HostStat(name, false, st)) {
    r.path = name;
    r.exists = true;
    r.dir = dir;
    return r;
  }
  r = ResolveMissing(name);
  if (!r.dir.empty() && r.dir != dir && listings.count(r.dir) != 0) {
    resolved_dirs[dir] = r.dir;
  }
  return r;
}

}  // namespace

void NoteOwnChange(const std::string& path, const HostEntry* before,
                   bool made) {
  std::string dir, base;
  SplitLast(path, dir, base);
  auto it = listings.find(dir);
  if (it == listings.end()) return;
  DirListing& listing = it->second;
  HostEntry after;
  if (before == nullptr || !ListingCurrent(listing, *before) ||
      !HostStat(DirArg(dir), true, after) || after.device != listing.dev ||
      after.inode != listing.ino) {
    listings.erase(it);
    return;
  }
  if (made) {
    if (SpellingIn(listing, base) != base) listing.names.insert(base);
  } else {
    auto [from, to] = listing.names.equal_range(base);
    for (auto i = from; i != to; ++i) {
      if (*i == base) {
        listing.names.erase(i);
        break;
      }
    }
  }
  listing.mtime_ns = after.mtime_ns;
}

bool StateBeforeChange(const std::string& path, HostEntry& st) {
  std::string dir, base;
  SplitLast(path, dir, base);
  if (listings.count(dir) == 0) return false;
  return HostStat(DirArg(dir), true, st);
}

void NoteOwnRename(const std::string& from, const HostEntry* before_from,
                   const std::string& to, const HostEntry* before_to) {
  std::string from_dir, to_dir, base;
  SplitLast(from, from_dir, base);
  SplitLast(to, to_dir, base);
  if (from_dir != to_dir) {
    if (before_from != nullptr) NoteOwnChange(from, before_from, false);
    if (before_to != nullptr) NoteOwnChange(to, before_to, true);
    return;
  }
  if (before_from == nullptr) return;
  // One directory, two changes: the name goes, then the new one comes, and
  // only the first may check the listing against the time before.
  NoteOwnChange(from, before_from, false);
  auto it = listings.find(to_dir);
  if (it != listings.end() && SpellingIn(it->second, base) != base) {
    it->second.names.insert(base);
  }
}

void ForgetListingOf(const std::string& path) {
  std::string dir, base;
  SplitLast(path, dir, base);
  listings.erase(dir);
}

void ForgetAllListings() {
  listings.clear();
  resolved_dirs.clear();
  scan_failure = {};
}

DosName ResolveDosName(std::string_view dos_name) {
  if (HostNamesHaveCase()) return ResolveCased(dos_name);
  // The host finds a name whatever its case, and takes it as it is, drive
  // letter and backslashes too.
  DosName r;
  r.path = std::string(dos_name);
  return r;
}

std::string ResolvePath(std::string_view dos_name) {
  return ResolveDosName(dos_name).path;
}

long DirectoryScans() { return directory_scans; }

int ErrorOfUnreadDirectory(const std::string& path, int err) {
  const std::string& unread = scan_failure.dir;
  if (HostErrorIsNotFound(err) && scan_failure.err != 0 &&
      path.compare(0, unread.size(), unread) == 0 &&
      (!unread.empty() || path[0] != '/')) {
    return scan_failure.err;
  }
  return err;
}
