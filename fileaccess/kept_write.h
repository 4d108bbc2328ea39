// Writing a file so that a failure keeps what it held: the space for the new
// bytes is taken before any old byte is overwritten (by writing first what
// goes beyond the old end), and a failed write cuts the file back to its old
// length (or removes a file that it created). The
// file itself stays (same inode and permissions, so a hard link still shares
// it): nothing is written to a temporary file and renamed.
#pragma once

#include <cstddef>
#include <string>

enum class WriteMode {
  replaceWithMark,  // the content becomes a UTF-8 byte order mark and the data
  append,           // the data goes after the content, with no mark
};

enum class WriteOutcome {
  written,
  notOpened,   // no regular file opened for writing there
  notWritten,  // it opened, but the bytes could not all be put on the disk
};

WriteOutcome WriteKeepingOldContent(const std::string& path, WriteMode mode, const char* data,
                                    size_t size);
