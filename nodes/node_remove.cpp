// The script method remove: its checks, and a file, a link or a whole tree
// removed through the tree core.
#include "nodes/node_remove.h"

#include <optional>

#include "framework/log.h"
#include "framework/script_values.h"
#include "nodes/node_object.h"
#include "nodes/tree/entry_type.h"
#include "nodes/tree/tree_count.h"
#include "nodes/tree/tree_removal.h"
#include "platform/directory.h"
#include "platform/file_status.h"

// The permission test for a directory asks the system's record for the
// directory, since Windows cannot open one as a file to find out.
bool NodeObject::mayRemove() {
  if (isDir(std::string())) return DirectoryMayBeRemoved(m_path);
  return isWritable(std::string());
}

bool NodeObject::PlanRemoval(Removal* removal) {
  const Result<EntryStatus> entry = Directory::WorkingDirectory().Stat(m_path);
  const bool link =
      entry && (entry->type == EntryType::Link || entry->type == EntryType::DirectoryLink);
  removal->path = m_path;
  if (!exists(std::string())) {
    // A dangling link: the name is still taken, and script asked for it to go.
    removal->kind = link ? Removal::Kind::Link : Removal::Kind::Nothing;
    if (link) removal->linkType = entry->type;
    return true;
  }
  if (!mayRemove()) {
    __exc(m_npp, "NodeObject::remove: not enough permissions to remove %s", m_path.c_str());
    return false;
  }
  if (link) {
    removal->kind = Removal::Kind::Link;
    removal->linkType = entry->type;
  } else {
    const bool tree = entry && entry->type == EntryType::Directory;
    removal->kind = tree ? Removal::Kind::Tree : Removal::Kind::File;
  }
  return true;
}

std::optional<TreeProgress> CountOf(const Removal& removal, TreeObserver* observer) {
  TreeProgress single;
  switch (removal.kind) {
    case Removal::Kind::Nothing:
      return single;
    case Removal::Kind::Link:
    case Removal::Kind::File:
      single.files = 1;
      return single;
    case Removal::Kind::Tree:
      break;
  }
  return CountRemoval(removal.path, observer);
}

namespace {
RemovalEnd EndOf(std::error_code error) { return error ? RemovalEnd::Failed : RemovalEnd::Removed; }
}  // namespace

RemovalEnd CarryOut(const Removal& removal, TreeObserver* observer) {
  const Directory here = Directory::WorkingDirectory();
  switch (removal.kind) {
    case Removal::Kind::Nothing:
      return RemovalEnd::Removed;
    case Removal::Kind::Link:
      return EndOf(RemoveEntry(here, removal.path, removal.linkType));
    case Removal::Kind::File:
      return EndOf(here.Unlink(removal.path));
    case Removal::Kind::Tree:
      break;
  }
  const TreeResult failure = RemoveTree(removal.path, observer);
  if (!failure) return RemovalEnd::Removed;
  return failure->fault == TreeFault::Cancelled ? RemovalEnd::Cancelled : RemovalEnd::Failed;
}

std::string RemovalFailureMessage(const Removal& removal, RemovalEnd end) {
  if (end == RemovalEnd::Cancelled) return "NodeObject::remove: cancelled";
  return "NodeObject::remove: could not remove " + removal.path;
}

bool NodeObject::InvokeRemove(const NPVariant*, uint32_t, NPVariant* result) {
  Removal removal;
  if (!PlanRemoval(&removal)) return false;
  const RemovalEnd end = CarryOut(removal, nullptr);
  if (end != RemovalEnd::Removed) {
    __exc(m_npp, "%s", RemovalFailureMessage(removal, end).c_str());
    return false;
  }
  // A path that was not there leaves the browser's result as it was.
  if (removal.kind != Removal::Kind::Nothing) SetVoidResult(result);
  return true;
}
