/*
 * Keeps files and directories in maps instead of on the disk, and puts the functions that work on
 * them in the place of the host's file table. These free functions reach the living host through
 * one shared pointer, which the constructor sets and the destructor clears. A path is turned into
 * a key, the key finds an entry, and the entry shares a node with the open handles. Changes go to
 * the working entries and bytes; the syncs copy them to the durable ones, and a power cut copies
 * those back. The code takes no lock, so it is for one thread at a time.
 */
#include "tests/memory_host.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/files.h"

namespace {

// One host lives at a time: a second would take over this pointer and leave it null when it goes.
MemoryHost* g_memory = nullptr;
constexpr uint64_t kMemoryDevice = 0x6d656d;

int Err(HostErrorKind kind) { return HostError(kind); }

// The pointer leads into the handle map and is good until that handle is closed or the power is
// cut.
MemoryHost::Open* HandleOf(HostHandle handle) {
  auto it = g_memory->handles.find(handle);
  return it == g_memory->handles.end() ? nullptr : &it->second;
}

// 0 when the directory of key is there, else the host's error.
int ParentThere(const std::string& key) {
  MemoryHost::Node* dir = g_memory->Find(MemoryHost::ParentKey(key));
  // A file in the place of the directory counts as no directory: with a file /a, opening /a/b
  // gives kPathNotFound.
  if (dir == nullptr || !dir->directory) {
    return Err(HostErrorKind::kPathNotFound);
  }
  return 0;
}

int MemOpen(const std::string& path, unsigned flags, HostHandle& handle) {
  handle = kNoHandle;
  std::string key = MemoryHost::Key(path);
  if (int err = ParentThere(key); err != 0 && !g_memory->IsRoot(key)) {
    return err;
  }
  std::shared_ptr<MemoryHost::Node> node;
  auto it = g_memory->entries.find(key);
  if (it != g_memory->entries.end()) {
    // Exclusive counts only together with create; alone it does not refuse a name that is there.
    if ((flags & kHostCreate) && (flags & kHostExclusive)) {
      return Err(HostErrorKind::kExists);
    }
    node = it->second.node;
    // A directory may still be opened to read, which gives MemIsDirectoryHandle a handle to test.
    if (node->directory && (flags & kHostWrite)) {
      return Err(HostErrorKind::kIsDirectory);
    }
    // Only the working bytes go; durable_bytes stay, so a power cut before the next sync brings
    // the old contents back.
    if (flags & kHostTruncate) node->bytes.clear();
  } else if (g_memory->IsRoot(key)) {
    return Err(HostErrorKind::kIsDirectory);
  } else {
    if (!(flags & kHostCreate)) return Err(HostErrorKind::kFileNotFound);
    node = std::make_shared<MemoryHost::Node>();
    node->inode = g_memory->next_inode++;
    // The clock moves one nanosecond for a change instead of following real time, so two changes
    // in a row have different times: 1000000001, then 1000000002.
    node->mtime_ns = ++g_memory->clock_ns;
    std::string parent = MemoryHost::ParentKey(key);
    // With no separator in path, find_last_of gives npos, and npos + 1 wraps to 0, so the whole
    // path is the name. The entry is not durable until its directory or the file system is synced.
    g_memory->entries[key] = {path.substr(path.find_last_of("/\\") + 1), parent,
                              node};
    g_memory->Touch(parent);
  }
  // Numbers are not used again, even after a power cut, so a stale handle is refused and does not
  // reach another file.
  handle = g_memory->next_handle++;
  // The handle shares the node, so the file can be read and written through it after its name is
  // removed or replaced.
  g_memory->handles[handle] = {node, flags};
  return 0;
}

int MemReadAt(HostHandle handle, void* data, size_t size, int64_t offset,
              size_t& got) {
  got = 0;
  MemoryHost::Open* open = HandleOf(handle);
  if (open == nullptr || offset < 0) return Err(HostErrorKind::kInvalid);
  if (open->node->directory) return Err(HostErrorKind::kIsDirectory);
  const std::string& bytes = open->node->bytes;
  // Reading at or past the end is a success with got 0. This test also keeps the subtraction below
  // from wrapping.
  if (static_cast<uint64_t>(offset) >= bytes.size()) return 0;
  // With 10 bytes, an offset of 8 and a size of 4, got is 2.
  got = std::min(size, bytes.size() - static_cast<size_t>(offset));
  std::copy_n(bytes.data() + offset, got, static_cast<char*>(data));
  return 0;
}

int MemWriteAt(HostHandle handle, const void* data, size_t size,
               int64_t offset) {
  MemoryHost::Open* open = HandleOf(handle);
  if (open == nullptr || offset < -1) return Err(HostErrorKind::kInvalid);
  std::string& bytes = open->node->bytes;
  // Offset -1 means the end, and a handle opened to append writes there whatever offset it is
  // given.
  size_t at = offset == -1 || (open->flags & kHostAppend)
                  ? bytes.size()
                  : static_cast<size_t>(offset);
  // A gap is filled with zeros: 2 bytes written at 5 in a file of 3 make it 7 long, with bytes 3
  // and 4 zero.
  if (bytes.size() < at + size) bytes.resize(at + size, '\0');
  std::copy_n(static_cast<const char*>(data), size, bytes.begin() + at);
  open->node->mtime_ns = ++g_memory->clock_ns;
  return 0;
}

int MemTruncate(HostHandle handle, int64_t length) {
  MemoryHost::Open* open = HandleOf(handle);
  if (open == nullptr || length < 0) return Err(HostErrorKind::kInvalid);
  open->node->bytes.resize(static_cast<size_t>(length), '\0');
  open->node->mtime_ns = ++g_memory->clock_ns;
  return 0;
}

int MemSync(HostHandle handle) {
  MemoryHost::Open* open = HandleOf(handle);
  if (open == nullptr) return Err(HostErrorKind::kInvalid);
  // This makes the contents durable but not the name: a new file also needs its directory synced
  // to outlast a power cut.
  open->node->durable_bytes = open->node->bytes;
  return 0;
}

int MemSize(HostHandle handle, int64_t& size) {
  MemoryHost::Open* open = HandleOf(handle);
  if (open == nullptr) return Err(HostErrorKind::kInvalid);
  size = static_cast<int64_t>(open->node->bytes.size());
  return 0;
}

bool MemIsDirectoryHandle(HostHandle handle) {
  MemoryHost::Open* open = HandleOf(handle);
  return open != nullptr && open->node->directory;
}

int MemCheckHandle(HostHandle handle) {
  return HandleOf(handle) != nullptr ? 0 : Err(HostErrorKind::kInvalid);
}

int MemClose(HostHandle handle) {
  // erase counts what it removed, so closing a handle twice fails the second time.
  return g_memory->handles.erase(handle) == 1 ? 0
                                              : Err(HostErrorKind::kInvalid);
}

int MemSyncFileSystem(HostHandle handle, bool& whole) {
  whole = false;
  if (HandleOf(handle) == nullptr) return Err(HostErrorKind::kInvalid);
#ifdef _WIN32
  // As the Windows host: no sync of a whole volume, the file alone.
  return MemSync(handle);
#else
  for (auto& [key, entry] : g_memory->entries) {
    entry.node->durable_bytes = entry.node->bytes;
  }
  // The copied entries share their nodes with the working ones; only names and places are copied,
  // which is why the bytes are synced apart in the loop above.
  g_memory->durable_entries = g_memory->entries;
  whole = true;
  return 0;
#endif
}

int MemFileSystemOf(HostHandle handle, uint64_t& fs) {
  fs = kMemoryDevice;
  return HandleOf(handle) != nullptr ? 0 : Err(HostErrorKind::kInvalid);
}

int MemRename(const std::string& from, const std::string& to, bool replace) {
  std::string from_key = MemoryHost::Key(from), to_key = MemoryHost::Key(to);
  auto it = g_memory->entries.find(from_key);
  if (it == g_memory->entries.end()) {
    return ParentThere(from_key) != 0 ? Err(HostErrorKind::kPathNotFound)
                                      : Err(HostErrorKind::kFileNotFound);
  }
  if (int err = ParentThere(to_key)) return err;
  // This comes before the look for a taken name, where the file would find itself and fail with
  // kExists when replace is false.
  if (from_key == to_key) return 0;
  auto there = g_memory->entries.find(to_key);
  if (there != g_memory->entries.end()) {
    if (!replace) return Err(HostErrorKind::kExists);
    if (there->second.node->directory) return Err(HostErrorKind::kIsDirectory);
  }
  // Where names have no case, a name replaced keeps its spelling, as the
  // tests' Windows host (wine, on a POSIX file system) keeps it.
  std::string name = there != g_memory->entries.end()
                         ? there->second.name
                         : to.substr(to.find_last_of("/\\") + 1);
  // Copied before the erase ends the iterator. The node is shared, so inode, bytes and open
  // handles go with the new name.
  MemoryHost::Entry moved = it->second;
  g_memory->entries.erase(it);
  moved.name = name;
  moved.parent = MemoryHost::ParentKey(to_key);
  // Only the working entries change: until the directories are synced, a power cut undoes the
  // rename.
  g_memory->entries[to_key] = moved;
  g_memory->Touch(MemoryHost::ParentKey(from_key));
  g_memory->Touch(moved.parent);
  return 0;
}

int MemRemove(const std::string& path) {
  std::string key = MemoryHost::Key(path);
  auto it = g_memory->entries.find(key);
  if (it == g_memory->entries.end()) {
    return ParentThere(key) != 0 ? Err(HostErrorKind::kPathNotFound)
                                 : Err(HostErrorKind::kFileNotFound);
  }
  if (it->second.node->directory) return Err(HostErrorKind::kIsDirectory);
  // The durable entry stays, so the file is back after a power cut unless its directory was synced
  // since.
  g_memory->entries.erase(it);
  g_memory->Touch(MemoryHost::ParentKey(key));
  return 0;
}

int MemSyncDirectory(const std::string& dir) {
  std::string key = MemoryHost::Key(dir);
  MemoryHost::Node* node = g_memory->Find(key);
  if (node == nullptr) return Err(HostErrorKind::kFileNotFound);
  auto& durable = g_memory->durable_entries;
  // The old durable entries of this directory go first; otherwise names removed or moved away
  // since the last sync would stay durable.
  for (auto it = durable.begin(); it != durable.end();) {
    it = it->second.parent == key ? durable.erase(it) : std::next(it);
  }
  for (const auto& [k, entry] : g_memory->entries) {
    if (entry.parent == key) durable[k] = entry;
  }
  return 0;
}

int MemListDirectory(const std::string& dir, std::vector<std::string>& names) {
  names.clear();
  // No name is the current directory, as the host's own listing takes it.
  std::string key = MemoryHost::Key(dir.empty() ? "." : dir);
  MemoryHost::Node* node = g_memory->Find(key);
  if (node == nullptr) {
    return ParentThere(key) != 0 ? Err(HostErrorKind::kPathNotFound)
                                 : Err(HostErrorKind::kFileNotFound);
  }
  // A file is refused with the same error as a missing directory on the way.
  if (!node->directory) return Err(HostErrorKind::kPathNotFound);
  names = {".", ".."};
  // The names come in the order of their keys, not of their spelling; Names() sorts them.
  for (const auto& [k, entry] : g_memory->entries) {
    if (entry.parent == key) names.push_back(entry.name);
  }
  return 0;
}

bool MemStat(const std::string& path, bool, HostEntry& entry) {
  MemoryHost::Node* node = g_memory->Find(MemoryHost::Key(path));
  if (node == nullptr) return false;
  entry.device = kMemoryDevice;
  entry.inode = node->inode;
  entry.mtime_ns = node->mtime_ns;
  entry.directory = node->directory;
  return true;
}

int MemMayWrite(const std::string& path) {
  return g_memory->Find(MemoryHost::Key(path)) != nullptr
             ? 0
             : Err(HostErrorKind::kFileNotFound);
}

bool MemIsDirectory(const std::string& path) {
  MemoryHost::Node* node = g_memory->Find(MemoryHost::Key(path));
  return node != nullptr && node->directory;
}

bool MemSameDirectory(const std::string& a, const std::string& b) {
  // Equal keys lead to the same node, so testing a alone is enough.
  return MemIsDirectory(a) && MemoryHost::Key(a) == MemoryHost::Key(b);
}

// Nodes hold no links, owners or modes, so the owner calls do nothing and a path is its own link
// target.
bool MemPathIsLocal(const std::string&) { return true; }
void MemEnterOwnerRights(const std::string&) {}
void MemLeaveOwnerRights() {}
std::string MemLinkTarget(const std::string& path) { return path; }
void MemTakeModeAndOwner(HostHandle, const std::string&) {}

// The order must be that of the members of HostFileTable. Several functions have the same
// signature, such as MemRemove and MemSyncDirectory, so the compiler would not notice two of them
// swapped.
const HostFileTable kMemoryFiles = {
    MemOpen,
    MemReadAt,
    MemWriteAt,
    MemTruncate,
    MemSync,
    MemSize,
    MemIsDirectoryHandle,
    MemCheckHandle,
    MemClose,
    MemSyncFileSystem,
    MemFileSystemOf,
    MemRename,
    MemRemove,
    MemSyncDirectory,
    MemListDirectory,
    MemStat,
    MemMayWrite,
    MemIsDirectory,
    MemSameDirectory,
    MemPathIsLocal,
    MemEnterOwnerRights,
    MemLeaveOwnerRights,
    MemLinkTarget,
    MemTakeModeAndOwner,
};

}  // namespace

// Separators alike, and letters alike where the host's names have no case;
// no separator at the end.
std::string MemoryHost::Key(const std::string& path) {
  // A name relative to the current directory is the one under it, and no
  // name at all the current directory itself, as the host's own take them.
  std::string key = path;
  // With current directory /work, "a/../b" becomes /work/b. Without a living host there is no
  // directory to start from, and the name stays relative.
  if (g_memory != nullptr && std::filesystem::path(path).is_relative()) {
    key = (g_memory->current_dir / path).lexically_normal().string();
  }
  for (char& c : key) {
    if (c == '\\') c = '/';
    if (!HostNamesHaveCase()) {
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  // "/tmp//" becomes "/tmp", while "/" and "c:/" keep their separator, since ParentKey gives the
  // roots in that form.
  while (key.size() > 1 && key.back() == '/' &&
         !(key.size() == 3 && key[1] == ':')) {
    key.pop_back();
  }
  return key;
}

// "/a/b" gives "/a", "/a" gives "/", and "c:/a" gives "c:/". The roots "/" and "c:/" are their own
// parents, so a walk upwards must stop with IsRoot.
std::string MemoryHost::ParentKey(const std::string& key) {
  size_t slash = key.find_last_of('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  if (slash == 2 && key[1] == ':') return key.substr(0, 3);
  return key.substr(0, slash);
}

bool MemoryHost::IsRoot(const std::string& key) const {
  // "c:" and "c:/" are roots as well, and all drives share the one root node.
  return key.empty() || key == "/" || key == "." ||
         (key.size() <= 3 && key.size() >= 2 && key[1] == ':');
}

MemoryHost::Node* MemoryHost::Find(const std::string& key) {
  // The root has no entry in the map, so it cannot be removed or renamed and needs no sync to
  // last.
  if (IsRoot(key)) return root_.get();
  auto it = entries.find(key);
  return it == entries.end() ? nullptr : it->second.node.get();
}

void MemoryHost::Touch(const std::string& dir_key) {
  if (Node* dir = Find(dir_key)) dir->mtime_ns = ++clock_ns;
}

MemoryHost::MemoryHost()
    : current_dir(std::filesystem::current_path()),
      root_(std::make_shared<Node>()) {
  root_->directory = true;
  root_->inode = next_inode++;
  // Set before the table is installed, because the functions in it use the pointer unchecked.
  g_memory = this;
  replaced_ = InstallHostFiles(&kMemoryFiles);
}

MemoryHost::~MemoryHost() {
  InstallHostFiles(replaced_);
  g_memory = nullptr;
}

// The parent is not checked. Make directories from the top down, or later opens of new files under
// a missing one fail with kPathNotFound.
void MemoryHost::PutDurable(const std::string& path,
                            std::shared_ptr<Node> node) {
  std::string key = Key(path);
  // A path put again gets a new node and inode; handles already open keep the old one.
  node->inode = next_inode++;
  node->mtime_ns = ++clock_ns;
  entries[key] = {path.substr(path.find_last_of("/\\") + 1), ParentKey(key),
                  node};
  durable_entries[key] = entries[key];
  Touch(ParentKey(key));
}

void MemoryHost::MakeDirectory(const std::string& path) {
  auto node = std::make_shared<Node>();
  node->directory = true;
  PutDurable(path, node);
}

void MemoryHost::PutFile(const std::string& path, const std::string& bytes) {
  auto node = std::make_shared<Node>();
  node->bytes = node->durable_bytes = bytes;
  PutDurable(path, node);
}

std::optional<std::string> MemoryHost::Bytes(const std::string& path) const {
  auto it = entries.find(Key(path));
  if (it == entries.end() || it->second.node->directory) return std::nullopt;
  return it->second.node->bytes;
}

std::vector<std::string> MemoryHost::Names(const std::string& dir) const {
  std::vector<std::string> names;
  std::string key = Key(dir);
  for (const auto& [k, entry] : entries) {
    if (entry.parent == key) names.push_back(entry.name);
  }
  // Where names have no case, key order puts a.txt before B.txt, but this sort puts B.txt first.
  std::sort(names.begin(), names.end());
  return names;
}

void MemoryHost::PowerCut() {
  // Names made since the last sync vanish, and removed ones return with their nodes, which the
  // durable entries kept alive.
  entries = durable_entries;
  handles.clear();
  for (auto& [key, entry] : entries) {
    // A file whose directory was synced but whose contents never were comes back empty.
    entry.node->bytes = entry.node->durable_bytes;
    // The directories' times move, so no listing of before is trusted.
    if (entry.node->directory) entry.node->mtime_ns = ++clock_ns;
  }
  // The loop above does not reach the root, which is not among the entries.
  root_->mtime_ns = ++clock_ns;
}
