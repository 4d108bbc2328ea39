// What remove() takes away, decided on the page's thread with the checks that
// raise, and carried out where the caller likes: at once, or by the
// background form on a thread of its own.
#pragma once

#include <optional>
#include <string>

#include "nodes/tree/tree_outcome.h"
#include "platform/directory.h"

struct Removal {
  enum class Kind {
    Nothing,  // the path does not exist: no error
    Link,     // removed as a link, also a dangling one; never what it points to
    File,
    Tree,  // a directory with everything in it
  };
  Kind kind = Kind::Nothing;
  EntryType linkType = EntryType::Link;
  std::string path;
};

enum class RemovalEnd { Removed, Failed, Cancelled };

// What CarryOut will count as done when it removes all and nothing changes
// meanwhile (a single entry counts as one file); none as for CountRemoval.
std::optional<TreeProgress> CountOf(const Removal& removal, TreeObserver* observer);

// No browser call: the background form runs it away from the page's thread.
RemovalEnd CarryOut(const Removal& removal, TreeObserver* observer);

std::string RemovalFailureMessage(const Removal& removal, RemovalEnd end);
