// Removal of files, links and whole directory trees through directory
// handles: each entry is removed relative to the directory that was opened,
// so a directory swapped for a link while the removal runs is removed as the
// link, and nothing outside the tree is touched.
#pragma once

#include <string>

#include "platform/directory.h"

// Removes the directory `path` with everything in it, as much as it can:
// entries that cannot be deleted stay, and the answer is whether the
// directory itself is gone. A tree of any depth is removed with a bounded
// number of open handles. Raises nothing.
bool rmdir_r(const std::string& path);

// The entry's type as the listing gave it, or where it gave none (some file
// systems do not), as the entry itself tells; a vanished entry reads as a
// file, whose removal then simply fails.
EntryType KnownType(const Directory& directory, const DirectoryEntry& entry);

// Removes one entry that is no real directory, by its kind: a file, a special
// file or a link, a directory link (Windows) as a link.
bool RemoveEntry(const Directory& directory, const std::string& name, EntryType type);
