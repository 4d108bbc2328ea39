// A node's copy: a file, a link or a whole tree, walked through directory
// handles so that neither a link inside the tree nor a directory swapped for
// one can lead the copy out of it.
#include <optional>
#include <string>
#include <vector>

#include "framework/guard.h"
#include "framework/log.h"
#include "framework/properties.h"
#include "framework/script_values.h"
#include "nodes/node_object.h"
#include "platform/directory.h"
#include "platform/file_copy.h"
#include "platform/path_style.h"

namespace {

std::string Join(const std::string& path, const std::string& name) {
  return path + NativePathStyle().separator + name;
}

// The nearest directory that exists along the text of the path, and every
// directory above it up to the root as the system knows them: through links
// and ".." as the system resolves them, not as the text reads.
std::vector<FileIdentity> ExistingAncestry(const std::string& path) {
  const PathStyle& style = NativePathStyle();
  Directory nearest;
  for (std::string prefix = path; !nearest.isOpen();) {
    const std::string::size_type cut = prefix.find_last_of(style.separator);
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

// One copy of a tree: the recursion of NodeObject::copyTo, with the node for
// its tests and its instance for the messages.
class TreeCopy {
 public:
  TreeCopy(NodeObject& node, NPP npp) : m_node(node), m_npp(npp) {}

  // The entry `name` of `parent`, known as `source`, to the path `target`.
  bool Entry(const Directory& parent, const std::string& name, EntryType type,
             const std::string& source, const std::string& target) {
    // A second name for the same file where the system allows it; a
    // symbolic link is linked as itself.
    if (LinkForCopy(parent, name, target)) return true;
    if (type == EntryType::Unknown) {
      const std::optional<EntryStatus> status = parent.Stat(name);
      // A source that is not there fails at its open, as a file would.
      type = status ? status->type : EntryType::File;
    }
    switch (type) {
      case EntryType::Directory:
        return Tree(parent, name, source, target);
      case EntryType::Link:
      case EntryType::DirectoryLink:
        return Link(parent, name, type, source, target);
      default:
        return File(parent, name, source, target);
    }
  }

 private:
  bool Tree(const Directory& parent, const std::string& name, const std::string& source,
            const std::string& target) {
    if (!m_node.exists(target) && !m_here.MakeSubdirectory(target)) {
      const unsigned error = static_cast<unsigned>(LastSystemError());
      __exc(m_npp, "NodeObject::copyTo: Can not make directory %s, error: %x", target.c_str(),
            error);
      return false;
    }
    const Directory directory = parent.OpenChild(name);
    std::vector<DirectoryEntry> entries;
    if (!directory.isOpen() || !directory.List(&entries)) {
      if (ListingIsASearch()) {
        __exc(m_npp, "NodeObject::copyTo: Can not list files in node %s", source.c_str());
      } else {
        __exc(m_npp, "NodeObject::copyTo: Node %s is not directory", source.c_str());
      }
      return false;
    }
    for (const DirectoryEntry& entry : entries) {
      if (!Entry(directory, entry.name, entry.type, Join(source, entry.name),
                 Join(target, entry.name))) {
        return false;
      }
    }
    return true;
  }

  // A link is copied as the text it holds, never followed: it may point
  // anywhere, the copied tree's own top included.
  bool Link(const Directory& parent, const std::string& name, EntryType type,
            const std::string& source, const std::string& target) {
    const std::optional<std::string> text = parent.ReadSymbolicLink(name);
    if (!text) return CannotRead(source);
    if (m_here.MakeSymbolicLink(target, *text, type == EntryType::DirectoryLink)) return true;
    return CannotWrite(target);
  }

  // A file that this copy created and could not fill goes again, so that no
  // truncated file passes for a copy; a file that was there stays.
  bool File(const Directory& parent, const std::string& name, const std::string& source,
            const std::string& target) {
    FileHandle from = OpenRegularForReading(parent, name);
    if (!from.isOpen()) {
      __exc(m_npp, "NodeObject::copyTo: Can not open file %s for reading", source.c_str());
      return false;
    }
    bool created = false;
    FileHandle to = OpenForWriting(target, from, &created);
    if (!to.isOpen()) return CannotWrite(target);
    const ByteCopy copy = CopyBytes(from, to);
    const bool closed = to.Close();
    if (copy == ByteCopy::Complete && closed) return true;
    if (created) m_here.Unlink(target);
    return copy == ByteCopy::ReadFailed ? CannotRead(source) : CannotWrite(target);
  }

  bool CannotRead(const std::string& source) {
    __exc(m_npp, "NodeObject::copyTo: Can not read file %s", source.c_str());
    return false;
  }

  bool CannotWrite(const std::string& target) {
    __exc(m_npp, "NodeObject::copyTo: Can not write to file %s", target.c_str());
    return false;
  }

  NodeObject& m_node;
  NPP m_npp;
  const Directory m_here = Directory::WorkingDirectory();
};

}  // namespace

bool NodeObject::InvokeCopyTo(const NPVariant* args, uint32_t argCount, NPVariant* result) {
  NPObject* target = m_getNodeobj(args, argCount, "NodeObject::copyTo");
  if (target == nullptr) return false;
  return GuardedCall([&] {
    const std::string targetPath = get_str_property(m_npp, target, "path");
    if (get_bool_property(m_npp, target, "exists")) {
      __exc(m_npp, "NodeObject::copyTo: Node %s already exists", targetPath.c_str());
      return false;
    }
    if (RefusesIntoItself(m_path, targetPath) || !copyTo(m_path, targetPath)) return false;
    SetVoidResult(result);
    return true;
  });
}

// A copy of a directory into itself would copy its own copy until the path
// grew too long. The target's place is judged by the identities of the
// directories that hold it, so neither ".." nor a link in its path hides it.
bool NodeObject::RefusesIntoItself(const std::string& source, const std::string& target) {
  const std::optional<EntryStatus> status = Directory::WorkingDirectory().Stat(source);
  if (!status || status->type != EntryType::Directory) return false;
  for (const FileIdentity& ancestor : ExistingAncestry(target)) {
    if (ancestor == status->identity) {
      __exc(m_npp, "NodeObject::copyTo: Can not copy %s into itself", source.c_str());
      return true;
    }
  }
  return false;
}

bool NodeObject::copyTo(const std::string& source, const std::string& target) {
  return TreeCopy(*this, m_npp)
      .Entry(Directory::WorkingDirectory(), source, EntryType::Unknown, source, target);
}
