/*
 * Answers questions about a path with a stat, which follows links, so a dangling link counts as
 * unknown. The yes-or-no questions share StatMode and lose the reason for a failure;
 * ReadEntryFacts keeps it as an error code.
 */
#include "platform/file_status.h"

#include <sys/stat.h>

#include "platform/file_open.h"
#include "platform/posix/system_error.h"

namespace {
// The mode of the path, none when it names no system path or stat fails, so
// that each caller says for itself what an unknown path answers.
std::optional<mode_t> StatMode(const std::string& path) {
  if (!IsSystemPath(path)) return std::nullopt;
  struct stat status = {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return status.st_mode;
}
}  // namespace

// A path that cannot be examined, say behind a closed directory, also answers as not existing.
ExistenceProbe ProbeExistence(const std::string& path) {
  return ExistenceProbe{StatMode(path).has_value(), std::nullopt};
}

bool ExistenceProbesReportErrors() { return false; }

bool IsDirectoryPath(const std::string& path) {
  const std::optional<mode_t> mode = StatMode(path);
  return mode && S_ISDIR(*mode);
}

std::optional<bool> OwnerMayRead(const std::string& path) {
  const std::optional<mode_t> mode = StatMode(path);
  return mode && (*mode & S_IRUSR) != 0;
}

// No value means the mode is unknown, which differs from a known mode without the owner's write
// bit.
std::optional<bool> OwnerMayWrite(const std::string& path) {
  const std::optional<mode_t> mode = StatMode(path);
  if (!mode) return std::nullopt;
  return (*mode & S_IWUSR) != 0;
}

bool DirectoryMayBeRemoved(const std::string& path) { return OwnerMayWrite(path).value_or(false); }

Result<EntryFacts> ReadEntryFacts(const std::string& path) {
  if (!IsSystemPath(path)) return ErrorOf(EINVAL);
  struct stat status = {};
  if (stat(path.c_str(), &status) != 0) return FailedCallError();
#if defined(__APPLE__)
  const struct timespec& modified = status.st_mtimespec;
#else
  const struct timespec& modified = status.st_mtim;
#endif
  // Directories report size 0. The time is in milliseconds: 5 s and 250000000 ns give 5000 + 250 =
  // 5250.
  const std::int64_t size = S_ISDIR(status.st_mode) ? 0 : std::int64_t{status.st_size};
  return EntryFacts{size, std::int64_t{modified.tv_sec} * 1000 + modified.tv_nsec / 1000000};
}
