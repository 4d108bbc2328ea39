// The script method remove: its checks, and a file, a link or a whole tree
// removed through the tree core.
#include <optional>

#include "framework/log.h"
#include "framework/script_values.h"
#include "nodes/node_object.h"
#include "nodes/tree/entry_type.h"
#include "nodes/tree/tree_removal.h"
#include "platform/directory.h"
#include "platform/file_status.h"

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
    removed = !RemoveTree(m_path);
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
