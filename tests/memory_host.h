// An in-memory host for tests: files and directories by name, in place of
// the host's own file primitives while a MemoryHost lives, the same on
// every host. It keeps the file layer's contract (files_host.h): open,
// read and write at offsets, append, truncate, size, rename (over a taken
// name or not), remove, list; and what a sync makes durable, so a power cut
// can be made at any moment: a file keeps the bytes of its last sync (of
// the file or of the whole file system), a directory the entries of its
// last sync (of the directory or of the whole file system). On Windows, as
// there, a sync of the file system is a sync of the file alone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files_host.h"

class MemoryHost {
 public:
  // Takes the place of the table in use; the destructor puts it back. A
  // relative name is taken under the current directory of this moment.
  MemoryHost();
  ~MemoryHost();
  MemoryHost(const MemoryHost&) = delete;
  MemoryHost& operator=(const MemoryHost&) = delete;

  // A directory or a file (with bytes), durable at once.
  void MakeDirectory(const std::string& path);
  void PutFile(const std::string& path, const std::string& bytes);
  // The bytes of the file at path as the program sees them, nullopt when
  // there is none (or it is a directory).
  std::optional<std::string> Bytes(const std::string& path) const;
  // The names in directory dir, sorted, without "." and "..".
  std::vector<std::string> Names(const std::string& dir) const;
  // The power goes: every change not synced is lost and no handle is open.
  void PowerCut();

  struct Node {
    bool directory = false;
    std::string bytes;
    std::string durable_bytes;
    uint64_t inode = 0;
    int64_t mtime_ns = 0;
  };
  struct Entry {
    std::string name;  // as it was given
    std::string parent;
    std::shared_ptr<Node> node;
  };
  struct Open {
    std::shared_ptr<Node> node;
    unsigned flags = 0;
  };

  // The table's primitives work on these (the host in place).
  std::map<std::string, Entry> entries;          // by key
  std::map<std::string, Entry> durable_entries;  // as the disk has them
  std::map<HostHandle, Open> handles;
  std::filesystem::path current_dir;
  HostHandle next_handle = 3;
  uint64_t next_inode = 1;
  int64_t clock_ns = 1000000000;

  static std::string Key(const std::string& path);
  static std::string ParentKey(const std::string& key);
  bool IsRoot(const std::string& key) const;
  // The node at key, nullptr for none; the root is a directory.
  Node* Find(const std::string& key);
  void Touch(const std::string& dir_key);

 private:
  // node at path, new and durable at once.
  void PutDurable(const std::string& path, std::shared_ptr<Node> node);
  const HostFileTable* replaced_;
  std::shared_ptr<Node> root_;
};
