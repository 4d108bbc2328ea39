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
    if (!Descend(Directory::Open(m_top), m_top))
      return Failed(TreeFault::ListDirectory, [&] { return m_top; });
    for (;;) {
      Level& level = m_levels.back();
      if (m_observer && !m_observer->Continue(m_progress)) {
        return TreeFailure{TreeFault::Cancelled, PathOf(m_levels.size()), 0};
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
    if (Directory::WorkingDirectory().RemoveSubdirectory(m_top)) return std::nullopt;
    return stuck ? stuck : Failed(TreeFault::Remove, [&] { return m_top; });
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

  // The system's reason is taken before the path is formed.
  template <typename Path>
  static TreeFailure Failed(TreeFault fault, Path&& path) {
    const unsigned long error = LastSystemError();
    return TreeFailure{fault, path(), error};
  }

  bool Descend(Directory directory, std::string name) {
    std::vector<DirectoryEntry> entries;
    if (!directory.isOpen() || !directory.List(&entries)) return false;
    if (m_levels.size() >= kOpenLevels && !LetGo(m_levels[m_levels.size() - kOpenLevels].held))
      return false;
    m_levels.push_back(Level{HeldDirectory{std::move(directory), std::nullopt}, std::move(name),
                             std::move(entries), 0, std::nullopt});
    return true;
  }

  void Remove(Level& level, const std::string& name, EntryType type) {
    if (RemoveEntry(level.held.directory, name, type)) {
      ++m_progress.files;
    } else if (!level.stuck) {
      level.stuck = Failed(TreeFault::Remove, [&] { return EntryPath(name); });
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
    Directory child = level.held.directory.OpenChild(entry.name);
    if (!child.isOpen()) {
      // Replaced since the listing (by a link, say): removed as what it is now.
      const std::optional<EntryStatus> now = level.held.directory.Stat(entry.name);
      if (!now || now->type == EntryType::Directory)
        return Failed(TreeFault::ListDirectory, [&] { return EntryPath(entry.name); });
      Remove(level, entry.name, now->type);
      return std::nullopt;
    }
    if (!Descend(std::move(child), entry.name))
      return Failed(TreeFault::ListDirectory, [&] { return EntryPath(entry.name); });
    return std::nullopt;
  }

  // The emptied directory goes; the level above must be had again first.
  TreeResult Ascend() {
    Level& above = m_levels[m_levels.size() - 2];
    if (!Regain(above.held, m_levels.back().held.directory))
      return Failed(TreeFault::ListDirectory, [&] { return PathOf(m_levels.size() - 1); });
    std::optional<TreeFailure> stuck = std::move(m_levels.back().stuck);
    const std::string name = std::move(m_levels.back().name);
    // Closed before it goes: Windows removes no directory that is held open.
    m_levels.pop_back();
    if (m_levels.back().held.directory.RemoveSubdirectory(name)) {
      ++m_progress.files;
      return std::nullopt;
    }
    return stuck ? stuck : Failed(TreeFault::Remove, [&] { return EntryPath(name); });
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
