// A file's copy: a second name for it where the system allows, or its bytes
// moved from an entry of an open directory to a new file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/directory.h"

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
  // False when the system reports a failure on closing: written data may be
  // lost (a network or full file system reports it only here).
  bool Close();
  std::intptr_t nativeHandle() const { return m_handle; }

 private:
  std::intptr_t m_handle = -1;
};

// POSIX: a hard link named `target` to the entry `name` of `directory`; the
// entry itself is linked, also when it is a symbolic link. Windows copies
// never share a file: always false there, without trying.
bool LinkForCopy(const Directory& directory, const std::string& name, const std::string& target);

// The entry `name` of `directory` opened for reading when it is a regular
// file; a link is not followed, and a FIFO, socket or device is refused
// without an open that could wait for a writer or touch the device.
FileHandle OpenRegularForReading(const Directory& directory, const std::string& name);

// The file at `target` opened for writing and emptied, created when missing.
// `created` tells whether this call made it, so that a failed copy removes
// only a file of its own. A final link is not followed. A target that is the
// file open as `source` (another name for it) is refused before it is cut.
FileHandle OpenForWriting(const std::string& target, const FileHandle& source, bool* created);

enum class ByteCopy { Complete, ReadFailed, WriteFailed };

// Every byte from `from` to `to`: the kernel's own copy where it has one
// (copy_file_range), otherwise reads and writes through a large buffer.
ByteCopy CopyBytes(const FileHandle& from, const FileHandle& to);
