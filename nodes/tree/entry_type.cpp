/*
 * Settles an entry's kind and picks the removal call that fits it.
 */
#include "nodes/tree/entry_type.h"

EntryType KnownType(const Directory& directory, const DirectoryEntry& entry) {
  // Only an entry listed without a type costs a Stat.
  if (entry.type != EntryType::Unknown) return entry.type;
  const Result<EntryStatus> status = directory.Stat(entry.name);
  return status ? status->type : EntryType::File;
}

std::error_code RemoveEntry(const Directory& directory, const std::string& name, EntryType type) {
  if (type == EntryType::DirectoryLink) return directory.RemoveSubdirectory(name);
  return directory.Unlink(name);
}
