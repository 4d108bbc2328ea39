#include "fileaccess/kept_write.h"

#include <algorithm>
#include <optional>

#include "fileaccess/charset.h"
#include "platform/regular_file.h"

namespace {

// The bytes the file is to hold: an optional mark, then the data.
struct NewContent {
  const char* prefix;
  uint64_t prefixSize;
  const char* data;
  uint64_t dataSize;

  uint64_t size() const { return prefixSize + dataSize; }

  // Bytes [from, to) of the content, written at `offset + from`.
  bool WriteRange(RegularFile& file, uint64_t offset, uint64_t from, uint64_t to) const {
    if (from < prefixSize) {
      const uint64_t end = std::min(to, prefixSize);
      if (!file.WriteAt(offset + from, prefix + from, static_cast<size_t>(end - from)))
        return false;
      from = end;
    }
    if (from >= to) return true;
    return file.WriteAt(offset + from, data + (from - prefixSize), static_cast<size_t>(to - from));
  }
};

// Replacing: the part beyond the old end goes first, which takes the new
// space with the real bytes while the old content is still whole; only then
// are the old bytes overwritten, in space the file already has.
bool Replace(RegularFile& file, uint64_t oldSize, const NewContent& content) {
  const uint64_t end = content.size();
  if (end > oldSize && !content.WriteRange(file, 0, oldSize, end)) return false;
  if (!content.WriteRange(file, 0, 0, std::min(oldSize, end))) return false;
  return end >= oldSize || file.Truncate(end);
}

}  // namespace

WriteOutcome WriteKeepingOldContent(const std::string& path, WriteMode mode, const char* data,
                                    size_t size) {
  RegularFile file;
  // Anything but a regular file (a FIFO, a device) could keep the browser
  // waiting or swallow the bytes; it fails as a file that does not open.
  if (file.OpenForWriting(path) != RegularFile::Opened::ok) return WriteOutcome::notOpened;
  const std::optional<uint64_t> oldSize = file.Size();
  bool written = false;
  if (oldSize) {
    if (mode == WriteMode::replaceWithMark) {
      written = Replace(file, *oldSize, {kUTF8ByteOrderMark, kUTF8ByteOrderMarkSize, data, size});
    } else {
      written = NewContent{nullptr, 0, data, size}.WriteRange(file, *oldSize, 0, size);
    }
    // Whatever part of the new bytes went beyond the old end goes again.
    if (!written) file.Truncate(*oldSize);
  }
  // Data that the system kept back meets a full disk only here.
  written = file.Close() && written;
  if (!written && file.created()) RemoveFile(path);
  return written ? WriteOutcome::written : WriteOutcome::notWritten;
}
