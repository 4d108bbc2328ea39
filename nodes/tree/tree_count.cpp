#include "nodes/tree/tree_count.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "nodes/tree/entry_type.h"
#include "nodes/tree/held_directory.h"
#include "platform/file_copy.h"
#include "platform/path_style.h"

namespace {

// The file system a directory lies on; none where it did not open or cannot
// tell.
std::optional<std::uint64_t> DeviceOf(const Result<Directory>& directory) {
  if (!directory) return std::nullopt;
  const Result<FileIdentity> identity = directory->identity();
  return identity ? std::optional<std::uint64_t>(identity->device) : std::nullopt;
}

struct Level {
  HeldDirectory held;
  std::optional<std::uint64_t> device;
  std::vector<DirectoryEntry> entries;
  size_t next = 0;
};

// Adds one entry that is no folder to the count; `level` is the folder that
// lists it.
using CountEntry =
    std::function<void(const Level& level, const std::string& name, EntryType type, TreeProgress&)>;

class CountWalk {
 public:
  CountWalk(TreeObserver* observer, CountEntry count, bool foldersCount)
      : m_observer(observer), m_count(std::move(count)), m_foldersCount(foldersCount) {}

  std::optional<TreeProgress> Run(Result<Directory> top) {
    if (!Descend(std::move(top))) return std::nullopt;
    for (;;) {
      if (m_observer && !m_observer->Continue(m_counted)) return std::nullopt;
      Level& level = m_levels.back();
      if (level.next < level.entries.size()) {
        if (!Entry(level, level.entries[level.next++])) return std::nullopt;
        continue;
      }
      if (m_levels.size() == 1) return m_counted;
      Level& above = m_levels[m_levels.size() - 2];
      if (Regain(above.held, level.held.directory)) return std::nullopt;
      m_levels.pop_back();
    }
  }

 private:
  bool Entry(Level& level, const DirectoryEntry& entry) {
    const EntryType type = KnownType(level.held.directory, entry);
    if (type != EntryType::Directory) {
      m_count(level, entry.name, type, m_counted);
      return true;
    }
    if (m_foldersCount) ++m_counted.files;
    return Descend(level.held.directory.OpenChild(entry.name));
  }

  // The count needs no reason: any failure ends it without a number.
  bool Descend(Result<Directory> directory) {
    std::vector<DirectoryEntry> entries;
    if (!directory || directory->List(&entries)) return false;
    if (m_levels.size() >= kOpenLevels && LetGo(m_levels[m_levels.size() - kOpenLevels].held))
      return false;
    const std::optional<std::uint64_t> device = DeviceOf(directory);
    m_levels.push_back(
        Level{HeldDirectory{std::move(*directory), std::nullopt}, device, std::move(entries), 0});
    return true;
  }

  TreeObserver* m_observer;
  CountEntry m_count;
  bool m_foldersCount;
  std::vector<Level> m_levels;
  TreeProgress m_counted;
};

// The file system that a new entry at `path` would be made on: the folder
// that its text names as holding it.
std::optional<std::uint64_t> HoldingDevice(const std::string& path) {
  const PathStyle& style = NativePathStyle();
  const std::string::size_type cut = path.find_last_of(ComponentSeparators(style));
  std::string holder = cut == std::string::npos ? "." : path.substr(0, cut);
  // A root keeps its separator: without it "" or "C:" names no root.
  if (holder.empty() || IsBareDriveDesignator(holder, style)) holder.push_back(style.separator);
  return DeviceOf(Directory::Open(holder, Directory::FinalLink::Follow));
}

std::uint64_t FileBytes(const Directory& directory, const std::string& name, EntryType type) {
  if (type != EntryType::File) return 0;
  const Result<EntryStatus> status = directory.Stat(name);
  return status ? status->size : 0;
}

// Whether an entry on `device` becomes a link to it at `target`'s device.
bool Linked(std::optional<std::uint64_t> device, std::optional<std::uint64_t> target) {
  return CopiesMayLink() && device && target && *device == *target;
}

std::optional<TreeProgress> CountSingleCopy(const Directory& here, const std::string& source,
                                            const EntryStatus& status, const std::string& target) {
  TreeProgress counted;
  counted.files = 1;
  // A top that is there already is written, never linked.
  const bool linked = !here.Stat(target) && Linked(status.identity.device, HoldingDevice(target));
  if (!linked) counted.bytes = FileBytes(here, source, status.type);
  return counted;
}

}  // namespace

std::optional<TreeProgress> CountCopy(const std::string& source, const std::string& target,
                                      TreeObserver* observer) {
  const Directory here = Directory::WorkingDirectory();
  const Result<EntryStatus> status = here.Stat(source);
  if (!status) return std::nullopt;
  if (status->type != EntryType::Directory) return CountSingleCopy(here, source, *status, target);
  const std::optional<std::uint64_t> existing = DeviceOf(Directory::Open(target));
  const std::optional<std::uint64_t> targetDevice = existing ? existing : HoldingDevice(target);
  CountEntry count = [targetDevice](const Level& level, const std::string& name, EntryType type,
                                    TreeProgress& counted) {
    ++counted.files;
    if (!Linked(level.device, targetDevice))
      counted.bytes += FileBytes(level.held.directory, name, type);
  };
  return CountWalk(observer, std::move(count), false).Run(here.OpenChild(source));
}

std::optional<TreeProgress> CountRemoval(const std::string& path, TreeObserver* observer) {
  CountEntry count = [](const Level&, const std::string&, EntryType, TreeProgress& counted) {
    ++counted.files;
  };
  return CountWalk(observer, std::move(count), true).Run(Directory::Open(path));
}
