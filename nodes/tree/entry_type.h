// An entry's kind for a walk, and its removal by that kind.
#pragma once

#include <string>
#include <system_error>

#include "platform/directory.h"

// The entry's type as the listing gave it, or where it gave none (some file
// systems do not), as the entry itself tells; a vanished entry reads as a
// file, whose removal or open then simply fails.
EntryType KnownType(const Directory& directory, const DirectoryEntry& entry);

// Removes one entry that is no real directory, by its kind: a file, a special
// file or a link, a directory link (Windows) as a link.
[[nodiscard]] std::error_code RemoveEntry(const Directory& directory, const std::string& name,
                                          EntryType type);
