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

// The nearest directory that exists along the text of the path.
Result<Directory> NearestExisting(const std::string& path) {
  const PathStyle& style = NativePathStyle();
  const std::string separators = ComponentSeparators(style);
  for (std::string prefix = path;;) {
    const std::string::size_type cut = prefix.find_last_of(separators);
    if (cut == std::string::npos) return Directory::Open(".", Directory::FinalLink::Follow);
    prefix.erase(cut);
    // A root keeps its separator: without it "" or "C:" names no root.
    const bool root = prefix.empty() || IsBareDriveDesignator(prefix, style);
    Result<Directory> nearest =
        Directory::Open(root ? prefix + style.separator : prefix, Directory::FinalLink::Follow);
    if (nearest || root) return nearest;
  }
}

// That directory and every directory above it up to the root as the system
// knows them: through links and ".." as the system resolves them, not as the
// text reads.
std::vector<FileIdentity> ExistingAncestry(const std::string& path) {
  std::vector<FileIdentity> ancestry;
  for (Result<Directory> level = NearestExisting(path); level; level = level->OpenParent()) {
    const Result<FileIdentity> identity = level->identity();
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

// A directory opened below another, with its entries.
struct Listed {
  Directory directory;
  std::vector<DirectoryEntry> entries;
};

Result<Listed> ListChild(const Directory& parent, const std::string& name) {
  Result<Directory> directory = parent.OpenChild(name);
  if (!directory) return directory.error();
  std::vector<DirectoryEntry> entries;
  if (const std::error_code error = directory->List(&entries)) return error;
  return Listed{std::move(*directory), std::move(entries)};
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
    const std::error_code unlinked = LinkForCopy(m_here, m_source, m_here, m_target);
    if (!unlinked) {
      ++m_progress.files;
      return std::nullopt;
    }
    const Result<EntryStatus> status = m_here.Stat(m_source);
    // A source that is not there fails at its open, as a file would.
    const EntryType type = status ? status->type : EntryType::File;
    const Place top{nullptr};
    switch (type) {
      case EntryType::Directory:
        if (IntoItself(status->identity, m_target))
          return Failed(TreeFault::IntoItself, top, std::error_code());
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
    if (!ProbeExistence(m_target).exists) {
      if (const std::error_code error = m_here.MakeSubdirectory(m_target))
        return Failed(TreeFault::MakeDirectory, top, error);
    }
    Result<Directory> target = Directory::Open(m_target);
    if (!target) return Failed(TreeFault::MakeDirectory, top, target.error());
    Result<Listed> source = ListChild(m_here, m_source);
    if (!source) return Failed(TreeFault::ListDirectory, top, source.error());
    m_levels.push_back(Level{HeldDirectory{std::move(source->directory), std::nullopt},
                             HeldDirectory{std::move(*target), std::nullopt}, std::string(),
                             std::move(source->entries), 0, std::nullopt});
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
      const std::error_code error = LinkForCopy(from, entry.name, to, entry.name);
      if (!error) {
        ++m_progress.files;
        return std::nullopt;
      }
      if (LinksCannotBeMade(error)) Unlinkable(level);
      // The name is taken in a directory that this copy made: not ours to fill.
      if (NameIsTaken(error)) return Failed(TreeFault::WriteTarget, inner, error);
    }
    if (type == EntryType::Link || type == EntryType::DirectoryLink)
      return Link(from, entry.name, type, to, entry.name, inner);
    return Bytes(from, entry.name, type == EntryType::File, to, entry.name, inner);
  }

  TreeResult Subdirectory(Level& level, const std::string& name) {
    const Place inner{&name};
    Result<Directory> target = level.target.directory.MakeChild(name);
    if (!target) return Failed(TreeFault::MakeDirectory, inner, target.error());
    Result<Listed> source = ListChild(level.source.directory, name);
    if (!source) return Failed(TreeFault::ListDirectory, inner, source.error());
    if (m_levels.size() >= kOpenLevels) {
      Level& far = m_levels[m_levels.size() - kOpenLevels];
      if (const std::error_code error = LetGo(far.source))
        return Failed(TreeFault::ListDirectory, inner, error);
      if (const std::error_code error = LetGo(far.target))
        return Failed(TreeFault::MakeDirectory, inner, error);
    }
    m_levels.push_back(Level{HeldDirectory{std::move(source->directory), std::nullopt},
                             HeldDirectory{std::move(*target), std::nullopt}, name,
                             std::move(source->entries), 0, std::nullopt});
    return std::nullopt;
  }

  // Both handles of the level above are had again before the walk goes on
  // there; a level that was moved meanwhile stops it.
  TreeResult Ascend() {
    const size_t depth = m_levels.size();
    Level& above = m_levels[depth - 2];
    const Level& below = m_levels.back();
    if (const std::error_code error = Regain(above.source, below.source.directory))
      return FailedAt(TreeFault::ListDirectory, depth - 1, error);
    if (const std::error_code error = Regain(above.target, below.target.directory))
      return FailedAt(TreeFault::MakeDirectory, depth - 1, error);
    m_levels.pop_back();
    return std::nullopt;
  }

  // A link holds a text, which is copied as it is: it may point anywhere,
  // the copied tree's own top included.
  TreeResult Link(const Directory& from, const std::string& name, EntryType type,
                  const Directory& to, const std::string& toName, Place place) {
    const Result<std::string> text = from.ReadSymbolicLink(name);
    if (!text) return Failed(TreeFault::ReadSource, place, text.error());
    if (const std::error_code error =
            to.MakeSymbolicLink(toName, *text, type == EntryType::DirectoryLink))
      return Failed(TreeFault::WriteTarget, place, error);
    ++m_progress.files;
    return std::nullopt;
  }

  // Below the top the file is made new; the top's may be there already, and
  // only one that this copy made is removed when it cannot be filled.
  TreeResult Bytes(const Directory& from, const std::string& name, bool listedAsFile,
                   const Directory& to, const std::string& toName, Place place) {
    std::uint64_t size = 0;
    Result<FileHandle> in = OpenRegularForReading(from, name, listedAsFile, &size);
    if (!in) return Failed(TreeFault::OpenSource, place, in.error());
    bool created = true;
    Result<FileHandle> out =
        place.name ? CreateNewFile(to, toName) : OpenForWriting(toName, *in, &created);
    if (!out) return Failed(TreeFault::WriteTarget, place, out.error());
    m_fileStart = m_progress.bytes;
    const ByteCopy copy = m_bytes.Copy(*in, *out, size, m_observer ? this : nullptr);
    std::optional<TreeFailure> failure;
    if (copy.end != ByteCopy::End::Complete) failure = Failed(FaultOf(copy.end), place, copy.error);
    const std::error_code closed = out->Close();
    if (closed && !failure) failure = Failed(TreeFault::WriteTarget, place, closed);
    if (!failure) {
      ++m_progress.files;
      m_progress.bytes = m_fileStart + size;
      return std::nullopt;
    }
    // The failure that ended the copy is the one to tell, also when the
    // part that it left will not go.
    if (created) static_cast<void>(to.Unlink(toName));
    return failure;
  }

  static TreeFault FaultOf(ByteCopy::End end) {
    switch (end) {
      case ByteCopy::End::Stopped:
        return TreeFault::Cancelled;
      case ByteCopy::End::ReadFailed:
        return TreeFault::ReadSource;
      case ByteCopy::End::Complete:
      case ByteCopy::End::WriteFailed:
        break;
    }
    return TreeFault::WriteTarget;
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
      const Result<FileIdentity> identity = level.source.directory.identity();
      if (identity) level.device = identity->device;
    }
    return level.device;
  }

  TreeResult Stopped() const {
    return FailedAt(TreeFault::Cancelled, m_levels.size(), std::error_code());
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

  TreeFailure Failed(TreeFault fault, Place place, std::error_code error) const {
    if (!place.name) return TreeFailure{fault, TopOf(fault), error};
    return TreeFailure{fault, PathAt(TopOf(fault), m_levels.size(), place.name), error};
  }

  TreeFailure FailedAt(TreeFault fault, size_t depth, std::error_code error) const {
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
  const Result<EntryStatus> status = Directory::WorkingDirectory().Stat(source);
  return status && status->type == EntryType::Directory && IntoItself(status->identity, target);
}
