#include "nodes/tree/tree_copy.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "nodes/tree/child_path.h"
#include "nodes/tree/entry_type.h"
#include "nodes/tree/held_directory.h"
#include "platform/file_copy.h"
#include "platform/file_status.h"
#include "platform/path_style.h"

namespace {

// The nearest directory that exists along the text of the path, and every
// directory above it up to the root as the system knows them: through links
// and ".." as the system resolves them, not as the text reads.
std::vector<FileIdentity> ExistingAncestry(const std::string& path) {
  const PathStyle& style = NativePathStyle();
  const std::string separators = ComponentSeparators(style);
  Directory nearest;
  for (std::string prefix = path; !nearest.isOpen();) {
    const std::string::size_type cut = prefix.find_last_of(separators);
    if (cut == std::string::npos) {
      nearest = Directory::Open(".", Directory::FinalLink::Follow);
      break;
    }
    prefix.erase(cut);
    // A root keeps its separator: without it "" or "C:" names no root.
    const bool root = prefix.empty() || IsBareDriveDesignator(prefix, style);
    nearest =
        Directory::Open(root ? prefix + style.separator : prefix, Directory::FinalLink::Follow);
    if (root) break;
  }
  std::vector<FileIdentity> ancestry;
  for (Directory level = std::move(nearest); level.isOpen(); level = level.OpenParent()) {
    const std::optional<FileIdentity> identity = level.identity();
    // The root is its own parent.
    if (!identity || (!ancestry.empty() && ancestry.back() == *identity)) break;
    ancestry.push_back(*identity);
  }
  return ancestry;
}

// A copy of a directory into itself would copy its own copy until the path
// grew too long. The target's place is judged by the identities of the
// directories that hold it, so neither ".." nor a link in its path hides it.
bool IntoItself(const FileIdentity& source, const std::string& target) {
  const std::vector<FileIdentity> ancestry = ExistingAncestry(target);
  return std::find(ancestry.begin(), ancestry.end(), source) != ancestry.end();
}

struct Level {
  HeldDirectory source, target;
  std::string name;  // in the level above, on both sides
  std::vector<DirectoryEntry> entries;
  size_t next = 0;
  std::optional<std::uint64_t> device;  // of the source, asked once a link was refused
};

// Where a failure lies: the walk's top, or an entry of its current level.
struct Place {
  const std::string* name;  // null: the top itself
};

class TreeCopy : private CopyProgress {
 public:
  TreeCopy(const std::string& source, const std::string& target, TreeObserver* observer)
      : m_source(source), m_target(target), m_observer(observer) {}

  const TreeProgress& progress() const { return m_progress; }

  TreeResult Run() {
    if (LinkForCopy(m_here, m_source, m_here, m_target)) {
      ++m_progress.files;
      return std::nullopt;
    }
    const std::optional<EntryStatus> status = m_here.Stat(m_source);
    // A source that is not there fails at its open, as a file would.
    const EntryType type = status ? status->type : EntryType::File;
    const Place top{nullptr};
    switch (type) {
      case EntryType::Directory:
        if (IntoItself(status->identity, m_target)) return Failed(TreeFault::IntoItself, top);
        return Tree();
      case EntryType::Link:
      case EntryType::DirectoryLink:
        return Link(m_here, m_source, type, m_here, m_target, top);
      default:
        return Bytes(m_here, m_source, false, m_here, m_target, top);
    }
  }

 private:
  // The top directory keeps the old rule: one that is there is reused, but
  // never through a link at its place.
  TreeResult Tree() {
    const Place top{nullptr};
    if (!ProbeExistence(m_target).exists && !m_here.MakeSubdirectory(m_target))
      return Failed(TreeFault::MakeDirectory, top);
    Directory target = Directory::Open(m_target);
    if (!target.isOpen()) return Failed(TreeFault::MakeDirectory, top);
    Directory source = m_here.OpenChild(m_source);
    std::vector<DirectoryEntry> entries;
    if (!source.isOpen() || !source.List(&entries)) return Failed(TreeFault::ListDirectory, top);
    m_levels.push_back(Level{HeldDirectory{std::move(source), std::nullopt},
                             HeldDirectory{std::move(target), std::nullopt}, std::string(),
                             std::move(entries), 0, std::nullopt});
    return Walk();
  }

  TreeResult Walk() {
    for (;;) {
      if (m_observer && !m_observer->Continue(m_progress)) return Stopped();
      Level& level = m_levels.back();
      if (level.next < level.entries.size()) {
        const DirectoryEntry& entry = level.entries[level.next++];
        if (TreeResult failure = Entry(level, entry)) return failure;
        continue;
      }
      if (m_levels.size() == 1) return std::nullopt;
      if (TreeResult failure = Ascend()) return failure;
    }
  }

  TreeResult Entry(Level& level, const DirectoryEntry& entry) {
    const Place inner{&entry.name};
    const Directory& from = level.source.directory;
    const Directory& to = level.target.directory;
    const EntryType type = KnownType(from, entry);
    if (type == EntryType::Directory) return Subdirectory(level, entry.name);
    if (Linkable(level)) {
      if (LinkForCopy(from, entry.name, to, entry.name)) {
        ++m_progress.files;
        return std::nullopt;
      }
      const unsigned long error = LastSystemError();
      if (LinksCannotBeMade(error)) Unlinkable(level);
      // The name is taken in a directory that this copy made: not ours to fill.
      if (NameIsTaken(error)) return Failed(TreeFault::WriteTarget, inner);
    }
    if (type == EntryType::Link || type == EntryType::DirectoryLink)
      return Link(from, entry.name, type, to, entry.name, inner);
    return Bytes(from, entry.name, type == EntryType::File, to, entry.name, inner);
  }

  TreeResult Subdirectory(Level& level, const std::string& name) {
    const Place inner{&name};
    Directory target = level.target.directory.MakeChild(name);
    if (!target.isOpen()) return Failed(TreeFault::MakeDirectory, inner);
    Directory source = level.source.directory.OpenChild(name);
    std::vector<DirectoryEntry> entries;
    if (!source.isOpen() || !source.List(&entries)) return Failed(TreeFault::ListDirectory, inner);
    if (m_levels.size() >= kOpenLevels) {
      Level& far = m_levels[m_levels.size() - kOpenLevels];
      if (!LetGo(far.source)) return Failed(TreeFault::ListDirectory, inner);
      if (!LetGo(far.target)) return Failed(TreeFault::MakeDirectory, inner);
    }
    m_levels.push_back(Level{HeldDirectory{std::move(source), std::nullopt},
                             HeldDirectory{std::move(target), std::nullopt}, name,
                             std::move(entries), 0, std::nullopt});
    return std::nullopt;
  }

  // Both handles of the level above are had again before the walk goes on
  // there; a level that was moved meanwhile stops it.
  TreeResult Ascend() {
    const size_t depth = m_levels.size();
    Level& above = m_levels[depth - 2];
    const Level& below = m_levels.back();
    if (!Regain(above.source, below.source.directory))
      return FailedAt(TreeFault::ListDirectory, depth - 1);
    if (!Regain(above.target, below.target.directory))
      return FailedAt(TreeFault::MakeDirectory, depth - 1);
    m_levels.pop_back();
    return std::nullopt;
  }

  // A link holds a text, which is copied as it is: it may point anywhere,
  // the copied tree's own top included.
  TreeResult Link(const Directory& from, const std::string& name, EntryType type,
                  const Directory& to, const std::string& toName, Place place) {
    const std::optional<std::string> text = from.ReadSymbolicLink(name);
    if (!text) return Failed(TreeFault::ReadSource, place);
    if (!to.MakeSymbolicLink(toName, *text, type == EntryType::DirectoryLink))
      return Failed(TreeFault::WriteTarget, place);
    ++m_progress.files;
    return std::nullopt;
  }

  // Below the top the file is made new; the top's may be there already, and
  // only one that this copy made is removed when it cannot be filled.
  TreeResult Bytes(const Directory& from, const std::string& name, bool listedAsFile,
                   const Directory& to, const std::string& toName, Place place) {
    std::uint64_t size = 0;
    FileHandle in = OpenRegularForReading(from, name, listedAsFile, &size);
    if (!in.isOpen()) return Failed(TreeFault::OpenSource, place);
    bool created = true;
    FileHandle out = place.name ? CreateNewFile(to, toName) : OpenForWriting(toName, in, &created);
    if (!out.isOpen()) return Failed(TreeFault::WriteTarget, place);
    m_fileStart = m_progress.bytes;
    const ByteCopy copy = m_bytes.Copy(in, out, size, m_observer ? this : nullptr);
    std::optional<TreeFailure> failure;
    if (copy != ByteCopy::Complete) {
      failure = Failed(copy == ByteCopy::Stopped      ? TreeFault::Cancelled
                       : copy == ByteCopy::ReadFailed ? TreeFault::ReadSource
                                                      : TreeFault::WriteTarget,
                       place);
    }
    if (!out.Close() && !failure) failure = Failed(TreeFault::WriteTarget, place);
    if (!failure) {
      ++m_progress.files;
      m_progress.bytes = m_fileStart + size;
      return std::nullopt;
    }
    if (created) to.Unlink(toName);
    if (failure->fault == TreeFault::Cancelled) failure->systemError = 0;
    return failure;
  }

  bool Moved(std::uint64_t bytes) override {
    m_progress.bytes = m_fileStart + bytes;
    return m_observer->Continue(m_progress);
  }

  // Links are tried until one is refused for the source's file system; from
  // then on its files are copied at once.
  bool Linkable(Level& level) {
    if (m_unlinkable.empty()) return true;
    const std::optional<std::uint64_t> device = Device(level);
    return !device ||
           std::find(m_unlinkable.begin(), m_unlinkable.end(), *device) == m_unlinkable.end();
  }

  void Unlinkable(Level& level) {
    if (const std::optional<std::uint64_t> device = Device(level)) m_unlinkable.push_back(*device);
  }

  static std::optional<std::uint64_t> Device(Level& level) {
    if (!level.device) {
      const std::optional<FileIdentity> identity = level.source.directory.identity();
      if (identity) level.device = identity->device;
    }
    return level.device;
  }

  TreeResult Stopped() const {
    TreeFailure failure = FailedAt(TreeFault::Cancelled, m_levels.size());
    failure.systemError = 0;
    return failure;
  }

  // The whole path at `depth` levels (1: the top itself), with `name` inside
  // it when given.
  std::string PathAt(const std::string& top, size_t depth, const std::string* name) const {
    const char separator = NativePathStyle().separator;
    std::string path = top;
    for (size_t i = 1; i < depth; ++i) path = ChildPath(path, separator, m_levels[i].name);
    return name ? ChildPath(path, separator, *name) : path;
  }

  const std::string& TopOf(TreeFault fault) const {
    const bool onTarget = fault == TreeFault::MakeDirectory || fault == TreeFault::WriteTarget;
    return onTarget ? m_target : m_source;
  }

  // The system's reason is taken before the path is formed.
  TreeFailure Failed(TreeFault fault, Place place) const {
    const unsigned long error = LastSystemError();
    if (!place.name) return TreeFailure{fault, TopOf(fault), error};
    return TreeFailure{fault, PathAt(TopOf(fault), m_levels.size(), place.name), error};
  }

  TreeFailure FailedAt(TreeFault fault, size_t depth) const {
    const unsigned long error = LastSystemError();
    return TreeFailure{fault, PathAt(TopOf(fault), depth, nullptr), error};
  }

  const std::string& m_source;
  const std::string& m_target;
  TreeObserver* m_observer;
  const Directory m_here = Directory::WorkingDirectory();
  std::vector<Level> m_levels;
  std::vector<std::uint64_t> m_unlinkable;  // source devices that refused a link
  ByteCopier m_bytes;
  TreeProgress m_progress;
  std::uint64_t m_fileStart = 0;  // the bytes done before the file under way
};

}  // namespace

TreeResult CopyTree(const std::string& source, const std::string& target, TreeObserver* observer) {
  TreeCopy copy(source, target, observer);
  TreeResult result = copy.Run();
  if (observer) observer->Ended(copy.progress());
  return result;
}

bool CopiesIntoItself(const std::string& source, const std::string& target) {
  const std::optional<EntryStatus> status = Directory::WorkingDirectory().Stat(source);
  return status && status->type == EntryType::Directory && IntoItself(status->identity, target);
}
