// The copy of a file, a link or a whole tree, walked through directory
// handles on both sides: every directory, file and link of the copy is made
// relative to the handle of a target directory that this copy made, so that
// neither a link in the source nor a directory that another process swaps
// for one in the target can lead the copy out of either tree.
#pragma once

#include <string>

#include "nodes/tree/tree_outcome.h"

// Copies `source` to `target`, both paths as the node and its target gave
// them.
// - Within one file system a file (every file of a tree) becomes a second
//   name for the same file where the system allows it; otherwise its bytes
//   are copied. A link is copied as the text it holds, never followed.
// - The top of the target is taken as the caller was told it stands: a
//   directory there is reused, a file there is emptied and written (never
//   through a link at its place, and never the source's own file).
// - Below the top, each entry is made new by this copy; an entry that is
//   already there is someone else's and fails the copy (MakeDirectory or
//   WriteTarget), so no file that the copy did not make is ever cut.
// - The walk keeps a bounded number of handles open and names no path below
//   its top, so neither the depth of the tree nor the length of its paths
//   limits it.
// The first failure ends the copy; what was copied before stays, but a file
// that could not be filled (or was under way when the observer stopped the
// walk) is removed.
TreeResult CopyTree(const std::string& source, const std::string& target,
                    TreeObserver* observer = nullptr);

// Whether `source` is a directory that holds `target`, as CopyTree judges it
// before it makes anything: for a caller that must refuse such a copy before
// the walk starts.
bool CopiesIntoItself(const std::string& source, const std::string& target);
