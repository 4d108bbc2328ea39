#include "nodes/tree/tree_removal.h"

#include <optional>
#include <utility>
#include <vector>

#include "nodes/tree/child_path.h"
#include "nodes/tree/entry_type.h"
#include "nodes/tree/held_directory.h"
#include "platform/path_style.h"

namespace {

struct Level {
  HeldDirectory held;
  std::string name;                     // in the level above
  std::vector<DirectoryEntry> entries;  // read whole before anything is removed
  size_t next = 0;
  std::optional<TreeFailure> stuck;  // the first entry here that would not go
};

class TreeRemoval {
 public:
  TreeRemoval(const std::string& top, TreeObserver* observer) : m_top(top), m_observer(observer) {}

  const TreeProgress& progress() const { return m_progress; }

  TreeResult Run() {
    if (const std::error_code error = Descend(Directory::Open(m_top), m_top))
      return TreeFailure{TreeFault::ListDirectory, m_top, error};
    for (;;) {
      Level& level = m_levels.back();
      if (m_observer && !m_observer->Continue(m_progress)) {
        return TreeFailure{TreeFault::Cancelled, PathOf(m_levels.size()), std::error_code()};
      }
      if (level.next < level.entries.size()) {
        if (TreeResult failure = TakeEntry()) return failure;
        continue;
      }
      if (m_levels.size() == 1) break;
      if (TreeResult failure = Ascend()) return failure;
    }
    std::optional<TreeFailure> stuck = std::move(m_levels.back().stuck);
    m_levels.clear();
    const std::error_code error = Directory::WorkingDirectory().RemoveSubdirectory(m_top);
    if (!error) return std::nullopt;
    return stuck ? stuck : TreeFailure{TreeFault::Remove, m_top, error};
  }

 private:
  // The whole path of the directory at `depth` levels (1: the top).
  std::string PathOf(size_t depth) const {
    std::string path = m_top;
    const char separator = NativePathStyle().separator;
    for (size_t i = 1; i < depth; ++i) path = ChildPath(path, separator, m_levels[i].name);
    return path;
  }

  std::string EntryPath(const std::string& name) const {
    return ChildPath(PathOf(m_levels.size()), NativePathStyle().separator, name);
  }

  std::error_code Descend(Result<Directory> directory, std::string name) {
    if (!directory) return directory.error();
    std::vector<DirectoryEntry> entries;
    if (const std::error_code error = directory->List(&entries)) return error;
    if (m_levels.size() >= kOpenLevels) {
      if (const std::error_code error = LetGo(m_levels[m_levels.size() - kOpenLevels].held))
        return error;
    }
    m_levels.push_back(Level{HeldDirectory{std::move(*directory), std::nullopt}, std::move(name),
                             std::move(entries), 0, std::nullopt});
    return std::error_code();
  }

  void Remove(Level& level, const std::string& name, EntryType type) {
    const std::error_code error = RemoveEntry(level.held.directory, name, type);
    if (!error) {
      ++m_progress.files;
    } else if (!level.stuck) {
      level.stuck = TreeFailure{TreeFault::Remove, EntryPath(name), error};
    }
  }

  // A directory is descended into, anything else is removed and the walk
  // goes on whatever the outcome; the directory's own removal tells at the
  // end whether all went.
  TreeResult TakeEntry() {
    Level& level = m_levels.back();
    const DirectoryEntry& entry = level.entries[level.next++];
    const EntryType type = KnownType(level.held.directory, entry);
    if (type != EntryType::Directory) {
      Remove(level, entry.name, type);
      return std::nullopt;
    }
    Result<Directory> child = level.held.directory.OpenChild(entry.name);
    if (!child) {
      // Replaced since the listing (by a link, say): removed as what it is now.
      const Result<EntryStatus> now = level.held.directory.Stat(entry.name);
      if (!now || now->type == EntryType::Directory)
        return TreeFailure{TreeFault::ListDirectory, EntryPath(entry.name), child.error()};
      Remove(level, entry.name, now->type);
      return std::nullopt;
    }
    if (const std::error_code error = Descend(std::move(child), entry.name))
      return TreeFailure{TreeFault::ListDirectory, EntryPath(entry.name), error};
    return std::nullopt;
  }

  // The emptied directory goes; the level above must be had again first.
  TreeResult Ascend() {
    Level& above = m_levels[m_levels.size() - 2];
    if (const std::error_code error = Regain(above.held, m_levels.back().held.directory))
      return TreeFailure{TreeFault::ListDirectory, PathOf(m_levels.size() - 1), error};
    std::optional<TreeFailure> stuck = std::move(m_levels.back().stuck);
    const std::string name = std::move(m_levels.back().name);
    // Closed before it goes: Windows removes no directory that is held open.
    m_levels.pop_back();
    const std::error_code error = m_levels.back().held.directory.RemoveSubdirectory(name);
    if (!error) {
      ++m_progress.files;
      return std::nullopt;
    }
    return stuck ? stuck : TreeFailure{TreeFault::Remove, EntryPath(name), error};
  }

  const std::string& m_top;
  TreeObserver* m_observer;
  std::vector<Level> m_levels;
  TreeProgress m_progress;
};

}  // namespace

TreeResult RemoveTree(const std::string& path, TreeObserver* observer) {
  TreeRemoval removal(path, observer);
  TreeResult result = removal.Run();
  if (observer) observer->Ended(removal.progress());
  return result;
}
