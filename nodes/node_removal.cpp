#include "nodes/node_removal.h"

#include <optional>
#include <utility>
#include <vector>

#include "framework/log.h"
#include "framework/script_values.h"
#include "nodes/node_object.h"
#include "platform/file_status.h"

namespace {

// Handles kept open along the way down. Deeper levels close the ones far
// above; going back up reopens a level through ".." of the one below and
// checks that it is still the directory that was left.
constexpr size_t kOpenLevels = 64;

struct Level {
  Directory directory;
  std::optional<FileIdentity> identity;  // taken when the handle was closed
  std::string name;                      // in the level above
  std::vector<DirectoryEntry> entries;   // read whole before anything is removed
  size_t next;
};

bool Descend(std::vector<Level>& levels, Directory directory, std::string name) {
  std::vector<DirectoryEntry> entries;
  if (!directory.List(&entries)) return false;
  if (levels.size() >= kOpenLevels) {
    Level& far = levels[levels.size() - kOpenLevels];
    if (far.directory.isOpen()) {
      far.identity = far.directory.identity();
      if (!far.identity) return false;
      far.directory = Directory();
    }
  }
  levels.push_back(
      Level{std::move(directory), std::nullopt, std::move(name), std::move(entries), 0});
  return true;
}

// False when the level above cannot be had again as the directory it was:
// the tree was moved meanwhile, and the removal stops rather than follow it.
bool ReopenAbove(std::vector<Level>& levels) {
  Level& above = levels[levels.size() - 2];
  if (above.directory.isOpen()) return true;
  Directory reopened = levels.back().directory.OpenParent();
  if (!reopened.isOpen() || reopened.identity() != above.identity) return false;
  above.directory = std::move(reopened);
  return true;
}

// One entry of the current level: a directory is descended into, anything
// else is removed and the walk goes on whatever the outcome; the directory's
// own removal tells at the end whether all went. False stops the removal.
bool TakeEntry(std::vector<Level>& levels) {
  Level& level = levels.back();
  const DirectoryEntry& entry = level.entries[level.next++];
  const EntryType type = KnownType(level.directory, entry);
  if (type != EntryType::Directory) {
    RemoveEntry(level.directory, entry.name, type);
    return true;
  }
  Directory child = level.directory.OpenChild(entry.name);
  if (!child.isOpen()) {
    // Replaced since the listing (by a link, say): removed as what it is now.
    const std::optional<EntryStatus> now = level.directory.Stat(entry.name);
    if (!now || now->type == EntryType::Directory) return false;
    RemoveEntry(level.directory, entry.name, now->type);
    return true;
  }
  std::string name = entry.name;
  return Descend(levels, std::move(child), std::move(name));
}

}  // namespace

EntryType KnownType(const Directory& directory, const DirectoryEntry& entry) {
  if (entry.type != EntryType::Unknown) return entry.type;
  const std::optional<EntryStatus> status = directory.Stat(entry.name);
  return status ? status->type : EntryType::File;
}

bool RemoveEntry(const Directory& directory, const std::string& name, EntryType type) {
  if (type == EntryType::DirectoryLink) return directory.RemoveSubdirectory(name);
  return directory.Unlink(name);
}

bool rmdir_r(const std::string& path) {
  std::vector<Level> levels;
  if (!Descend(levels, Directory::Open(path), path)) return false;
  for (;;) {
    Level& level = levels.back();
    if (level.next < level.entries.size()) {
      if (!TakeEntry(levels)) return false;
      continue;
    }
    if (levels.size() == 1) break;
    if (!ReopenAbove(levels)) return false;
    const std::string name = std::move(level.name);
    // Closed before it goes: Windows removes no directory that is held open.
    levels.pop_back();
    if (!levels.back().directory.RemoveSubdirectory(name)) return false;
  }
  levels.clear();
  return Directory::WorkingDirectory().RemoveSubdirectory(path);
}

// The permission test for a directory asks the system's record for the
// directory, since Windows cannot open one as a file to find out.
bool NodeObject::mayRemove() {
  if (isDir(std::string())) return DirectoryMayBeRemoved(m_path);
  return isWritable(std::string());
}

bool NodeObject::InvokeRemove(const NPVariant*, uint32_t, NPVariant* result) {
  const Directory here = Directory::WorkingDirectory();
  const std::optional<EntryStatus> entry = here.Stat(m_path);
  const bool link =
      entry && (entry->type == EntryType::Link || entry->type == EntryType::DirectoryLink);
  if (!exists(std::string())) {
    // A dangling link: the name is still taken, and script asked for it to go.
    if (!link) return true;
  } else if (!mayRemove()) {
    __exc(m_npp, "NodeObject::remove: not enough permissions to remove %s", m_path.c_str());
    return false;
  }
  bool removed;
  if (link) {
    removed = RemoveEntry(here, m_path, entry->type);
  } else if (entry && entry->type == EntryType::Directory) {
    removed = rmdir_r(m_path);
  } else {
    removed = here.Unlink(m_path);
  }
  if (!removed) {
    __exc(m_npp, "NodeObject::remove: could not remove %s", m_path.c_str());
    return false;
  }
  SetVoidResult(result);
  return true;
}
