// What a walk of a tree (a copy, a removal) tells its caller: how far it got
// while it runs, and at its end what failed, where and why. The walks make no
// call into the browser, so that they can run away from its thread; the
// script methods turn a failure into their own messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

enum class TreeFault {
  MakeDirectory,  // a target directory could not be made (or was taken already)
  ListDirectory,  // a source directory could not be opened or listed
  OpenSource,     // a source file could not be opened for reading
  ReadSource,     // reading a source file or link failed
  WriteTarget,    // a target file or link could not be made or written
  IntoItself,     // the target lies inside the source directory
  Remove,         // an entry of a removal could not go
  Cancelled,      // the observer asked the walk to stop
};

struct TreeFailure {
  TreeFault fault;
  // The whole path of the entry, as the walk's own top was given and the
  // names below it as the system lists them: the source's for ListDirectory,
  // OpenSource, ReadSource and IntoItself, the target's for MakeDirectory and
  // WriteTarget, the entry that would not go for Remove, and the entry the
  // walk was at for Cancelled.
  std::string path;
  // The failed call's own reason (errno, or GetLastError on Windows); empty
  // for Cancelled and IntoItself, which no call reports.
  std::error_code error;
};

using TreeResult = std::optional<TreeFailure>;  // none: the whole tree was done

struct TreeProgress {
  // Files, links and special files done (copied or removed); a removal counts
  // the folders inside its top too.
  std::uint64_t files = 0;
  std::uint64_t bytes = 0;  // bytes written by a copy, the file under way included
};

// Called by the walk on its own thread between two entries, and within a
// file's copy at least every ByteCopier::kProgressStep bytes. An answer of
// false stops the walk: it ends with TreeFault::Cancelled, and a file it was
// writing is removed, so that no part of a file passes for a copy.
class TreeObserver {
 public:
  virtual bool Continue(const TreeProgress& done) = 0;
  // Once, as the walk ends, however it ended: the last counts, also where no
  // Continue came after the last entry (a copy of a single file).
  virtual void Ended(const TreeProgress& done) { (void)done; }

 protected:
  ~TreeObserver() = default;
};
