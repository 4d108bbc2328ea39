// Removal of a whole directory tree through directory handles: each entry is
// removed relative to the directory that was opened, so a directory swapped
// for a link while the removal runs is removed as the link, and nothing
// outside the tree is touched.
#pragma once

#include <string>

#include "nodes/tree/tree_outcome.h"

// Removes the directory `path` with everything in it, with a bounded number
// of open handles whatever its depth. Within each directory every entry that
// is no directory is tried, whatever became of the ones before; a directory
// inside is emptied the same way and then removed. The first directory that
// cannot be removed stops the walk at once: the entries of the directories
// above it that come after it in listing order are left untouched. The
// failure then names the first entry in that directory that would not go (or
// the directory itself, when all its entries went) and the system's reason.
TreeResult RemoveTree(const std::string& path, TreeObserver* observer = nullptr);
