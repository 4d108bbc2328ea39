// What a copy or a removal will count as done, counted before it starts, so
// that a progress display knows its end. The count walks the tree as the
// walks do (through directory handles, a bounded number of them open, no link
// followed) and reads only listings and entries' records.
#pragma once

#include <optional>
#include <string>

#include "nodes/tree/tree_outcome.h"

// The TreeProgress that CopyTree(source, target) reaches when it ends whole
// and nothing changes meanwhile: every file, link and special file, and the
// bytes of the regular files that it will copy rather than link (a file that
// becomes a second name for the same file writes none). The link is expected
// where the system makes them and the source's folder lies on the target's
// file system; a file system that refuses it after all makes the copy write
// more. None when the observer stopped the count or the tree could not be
// walked whole (the copy will meet the same).
std::optional<TreeProgress> CountCopy(const std::string& source, const std::string& target,
                                      TreeObserver* observer = nullptr);

// The TreeProgress that RemoveTree(path) reaches when it ends whole: every
// entry below the folder, the folders inside it included; never bytes. None
// as for CountCopy.
std::optional<TreeProgress> CountRemoval(const std::string& path, TreeObserver* observer = nullptr);
