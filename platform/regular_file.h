// A regular file opened for one whole read or one write, closed when the
// object goes. Only regular files open: a FIFO, a device or, on Windows, a
// pipe or console name could block the browser's thread or never end, so the
// open neither waits for one nor keeps it.
// Every failure comes back as the system's code (errno, or GetLastError on
// Windows) of the call behind it; a path that IsSystemPath refuses fails as
// an invalid name (EINVAL, ERROR_INVALID_NAME) without reaching the system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "platform/result.h"

// What an open that reached something other than a regular file gives: the
// system's "not supported" (ENOTSUP, ERROR_NOT_SUPPORTED), a code that the
// open of a regular file does not give.
std::error_code NotARegularFile();

class RegularFile {
 public:
  RegularFile() = default;
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  // POSIX: open without waiting (O_NONBLOCK), then fstat. Windows: the wide
  // open with the path converted from UTF-8, shared with other readers and
  // writers as the C runtime shares it, then GetFileType. A path that names
  // no regular file fails with NotARegularFile().
  [[nodiscard]] std::error_code OpenForReading(const std::string& path);
  // Where the writes of a file opened for writing go.
  enum class Writes {
    atOffsets,  // WriteAt
    atTheEnd,   // Append: wherever other writers have taken the end meanwhile
  };
  // For writing, without truncating; a missing file is created, and created()
  // says so, so that a failed write can take it away again.
  [[nodiscard]] std::error_code OpenForWriting(const std::string& path, Writes writes);
  bool created() const { return m_created; }

  // The size the system reported as the file opened (taken with the same
  // status call that told a regular file), or nothing when it could not say.
  // Files under /proc report 0 whatever they hold.
  std::optional<uint64_t> SizeAtOpen() const { return m_sizeAtOpen; }
  // Up to `count` bytes at the file's position: how many, 0 at the end.
  Result<size_t> Read(char* into, size_t count);
  // All `count` bytes at `offset` (Writes::atOffsets). A write that the
  // system answers without an error but with no byte taken fails as an I/O
  // error (EIO, ERROR_WRITE_FAULT).
  [[nodiscard]] std::error_code WriteAt(uint64_t offset, const char* data, size_t count);
  // All `count` bytes at the file's end (Writes::atTheEnd), the end as it is
  // when each piece goes, so that what other writers append meanwhile stays;
  // *written tells how many went in, also when the rest failed as WriteAt's.
  [[nodiscard]] std::error_code Append(const char* data, size_t count, uint64_t* written);
  // The file's size now.
  Result<uint64_t> CurrentSize() const;
  // Cuts or extends the file to exactly `length` bytes.
  [[nodiscard]] std::error_code Truncate(uint64_t length);
  // Closes, reporting what the system says about data not yet on the disk;
  // nothing to close is no failure.
  [[nodiscard]] std::error_code Close();

 private:
  intptr_t m_handle = -1;
  bool m_created = false;
  std::optional<uint64_t> m_sizeAtOpen;
};

// Removes a file by its UTF-8 path; for a file a failed write had created.
[[nodiscard]] std::error_code RemoveFile(const std::string& path);
