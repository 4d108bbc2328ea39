// A file's copy: a second name for it where the system allows, or its bytes
// moved from an entry of an open directory to a file made in another.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "platform/directory.h"
#include "platform/result.h"

// Each call hands back the system's reason for a failure (see
// platform/result.h). A file that a call refuses itself (no regular file, or
// the source's own file as a target) fails as EINVAL (POSIX) or
// ERROR_INVALID_PARAMETER (Windows); a name with a NUL as ENOENT or
// ERROR_INVALID_NAME.

// An open file, closed at the end of its scope unless Close was called.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(std::intptr_t handle) : m_handle(handle) {}
  ~FileHandle();
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  bool isOpen() const;
  // The system's error on closing: written data may be lost (a network or
  // full file system reports it only here).
  [[nodiscard]] std::error_code Close();
  std::intptr_t nativeHandle() const { return m_handle; }

 private:
  std::intptr_t m_handle = -1;
};

// POSIX: a hard link `toName` in `to` to the entry `name` of `from`; the entry
// itself is linked, also when it is a symbolic link. Windows copies never
// share a file: always ERROR_NOT_SUPPORTED there, without trying.
[[nodiscard]] std::error_code LinkForCopy(const Directory& from, const std::string& name,
                                          const Directory& to, const std::string& toName);

// Whether LinkForCopy tries at all: false on Windows.
bool CopiesMayLink();

// Whether a failed LinkForCopy means that no link can be made between these
// two directories at all (another file system, or one that keeps no links),
// rather than something about the one entry.
bool LinksCannotBeMade(std::error_code error);

// The entry `name` of `directory` opened for reading when it is a regular
// file, with its size as the open file tells it; a link is not followed, and
// a FIFO, socket or device is refused. `listedAsFile`: the listing said it
// is a regular file, so no open can wait for a writer or touch a device
// unless it was swapped since, and the type is checked on the open file
// alone; otherwise the entry is examined before it is opened. `size` is
// set only when the file opens.
Result<FileHandle> OpenRegularForReading(const Directory& directory, const std::string& name,
                                         bool listedAsFile, std::uint64_t* size);

// A new file `name` in `directory`, made by this call: an entry of that name,
// a link included, is left alone and fails it.
Result<FileHandle> CreateNewFile(const Directory& directory, const std::string& name);

// The file at `target` opened for writing and emptied, created when missing.
// `created` tells whether this call made it, so that a failed copy removes
// only a file of its own. A final link is not followed. A target that is the
// file open as `source` (another name for it) is refused before it is cut.
Result<FileHandle> OpenForWriting(const std::string& target, const FileHandle& source,
                                  bool* created);

// How a file's copy ended, and for a failed read or write the system's
// reason (empty for the others).
struct ByteCopy {
  enum class End { Complete, ReadFailed, WriteFailed, Stopped };
  End end;
  std::error_code error;
};

// Told how far a file's copy got, every few MiB; false stops the copy.
class CopyProgress {
 public:
  virtual bool Moved(std::uint64_t bytes) = 0;

 protected:
  ~CopyProgress() = default;
};

// Copies file after file and keeps what it learnt of the system's calls:
// once the kernel's copy between two files has been refused as unsupported
// there, later files go the next way at once instead of asking again.
class ByteCopier {
 public:
  // Every byte from `from` to `to`; `size` is what the open file said, and
  // the copy ends there without a read past the end (a file that shrank ends
  // it sooner). `progress` may be null.
  ByteCopy Copy(const FileHandle& from, const FileHandle& to, std::uint64_t size,
                CopyProgress* progress);

  // How often progress is told at the latest.
  static constexpr std::uint64_t kProgressStep = std::uint64_t(4) << 20;

 private:
  enum class Way { KernelCopy, SendFile, ReadWrite };
  Way m_way = Way::KernelCopy;
  std::vector<char> m_buffer;  // made on first use, kept for the files after
};
