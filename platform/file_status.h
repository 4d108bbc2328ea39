// The questions a node asks about its path. Each looks at the file system at
// the moment of the call; a path that IsSystemPath refuses names nothing, so
// it is never handed to the system and every answer about it is negative.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "platform/result.h"

struct ExistenceProbe {
  bool exists;
  // Windows: the last-error code the search left, found or not (0 when
  // nothing set one), which the node logs. None where no search was made: the
  // POSIX stat leaves nothing worth a record, and a path that IsSystemPath
  // refuses is never searched.
  std::optional<std::error_code> searchError;
};

// POSIX: stat succeeds (links are followed). Windows: FindFirstFileW finds an
// entry; for a bare drive designator the search is made in the drive's root.
ExistenceProbe ProbeExistence(const std::string& path);
// Whether ProbeExistence ever gives a searchError, which a node logs: where
// it does, no existence test may be left out for another call that tells the
// same.
bool ExistenceProbesReportErrors();

// POSIX: stat reports a directory. Windows: the attributes carry the directory
// flag.
bool IsDirectoryPath(const std::string& path);

// The owner's permission bit when the system keeps one for the path, none when
// only an attempt to open the path can tell. POSIX answers from stat's mode,
// whoever runs the browser; a failed stat makes reading false and leaves
// writing to the open. Windows keeps no such bits.
std::optional<bool> OwnerMayRead(const std::string& path);
std::optional<bool> OwnerMayWrite(const std::string& path);

// The path opens with the C library mode; the file is closed again at once.
// With "ab" a missing file is created and stays.
bool OpensWithMode(const std::string& path, const char* mode);

// Whether the system lets the owner remove a directory, as it records it for
// the directory itself: POSIX the owner-write bit (links followed, like the
// other tests), Windows a clear read-only attribute. Windows cannot open a
// directory as a file, so OpensWithMode never answers for one there.
bool DirectoryMayBeRemoved(const std::string& path);

// What a file browser shows of an entry, read with links followed (as
// ProbeExistence does on POSIX): the size in bytes (0 for a directory) and the
// last modification in milliseconds since 1970, or the system's error when it
// cannot tell (a path that IsSystemPath refuses: EINVAL, ERROR_INVALID_NAME).
struct EntryFacts {
  std::int64_t size;
  std::int64_t modifiedMs;
};
Result<EntryFacts> ReadEntryFacts(const std::string& path);
