#include "fileaccess/core/kept_write.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "fileaccess/core/charset.h"
#include "platform/regular_file.h"

namespace {

// The bytes a replacing write leaves in the file: the mark, then the data.
struct MarkedBytes {
  const char* prefix;
  uint64_t prefixSize;
  const char* data;
  uint64_t dataSize;

  uint64_t size() const { return prefixSize + dataSize; }

  // Bytes [from, to) of the content, in their place in the file.
  bool WriteRange(RegularFile& file, uint64_t from, uint64_t to) const {
    if (from < prefixSize) {
      const uint64_t end = std::min(to, prefixSize);
      if (file.WriteAt(from, prefix + from, static_cast<size_t>(end - from))) return false;
      from = end;
    }
    if (from >= to) return true;
    return !file.WriteAt(from, data + (from - prefixSize), static_cast<size_t>(to - from));
  }
};

// Replacing: the part beyond the old end goes first, which takes the new
// space with the real bytes while the old content is still whole; only then
// are the old bytes overwritten, in space the file already has.
bool Replace(RegularFile& file, uint64_t oldSize, const MarkedBytes& content) {
  const uint64_t end = content.size();
  if (end > oldSize && !content.WriteRange(file, oldSize, end)) return false;
  if (!content.WriteRange(file, 0, std::min(oldSize, end))) return false;
  return end >= oldSize || !file.Truncate(end);
}

// Bytes held whole, as the one block of an append.
class HeldBlock final : public BlockSource {
 public:
  explicit HeldBlock(std::string_view bytes) : m_rest(bytes) {}
  std::string_view NextBlock() noexcept override { return std::exchange(m_rest, {}); }

 private:
  std::string_view m_rest;
};

// Appending: each block at the end as it comes, after whatever other writers
// put there meanwhile (a log that other programs write too).
bool Append(RegularFile& file, BlockSource& blocks, uint64_t* appended) {
  for (std::string_view block = blocks.NextBlock(); !block.empty(); block = blocks.NextBlock()) {
    uint64_t put = 0;
    const bool whole = !file.Append(block.data(), block.size(), &put);
    *appended += put;
    if (!whole) return false;
  }
  return true;
}

// A failed append takes back what it put at the end, unless another writer
// has appended since the open: cutting then would take that writer's bytes too.
bool AppendKeeping(RegularFile& file, uint64_t oldSize, const NewContent& content) {
  HeldBlock whole(content.held());
  uint64_t appended = 0;
  if (Append(file, content.blocks() != nullptr ? *content.blocks() : whole, &appended)) {
    return true;
  }
  const Result<uint64_t> size = file.CurrentSize();
  // A cut that fails leaves the piece behind; the write has failed either way.
  if (size && *size == oldSize + appended) static_cast<void>(file.Truncate(oldSize));
  return false;
}

// A failed replacement cuts away whatever part of the new bytes went beyond
// the old end.
bool ReplaceKeeping(RegularFile& file, uint64_t oldSize, std::string_view data) {
  if (Replace(file, oldSize,
              {kUTF8ByteOrderMark, kUTF8ByteOrderMarkSize, data.data(), data.size()})) {
    return true;
  }
  static_cast<void>(file.Truncate(oldSize));  // as above
  return false;
}

}  // namespace

WriteOutcome WriteKeepingOldContent(const std::string& path, const NewContent& content) {
  RegularFile file;
  const bool appending = content.mode() == WriteMode::append;
  // Anything but a regular file (a FIFO, a device) could keep the browser
  // waiting or swallow the bytes; it fails as a file that does not open.
  if (file.OpenForWriting(
          path, appending ? RegularFile::Writes::atTheEnd : RegularFile::Writes::atOffsets)) {
    return WriteOutcome::notOpened;
  }
  const std::optional<uint64_t> oldSize = file.SizeAtOpen();
  bool written = false;
  if (oldSize) {
    written = appending ? AppendKeeping(file, *oldSize, content)
                        : ReplaceKeeping(file, *oldSize, content.held());
  }
  // Data that the system kept back meets a full disk only here.
  written = !file.Close() && written;
  // A file that cannot be removed stays behind; the write has failed either way.
  if (!written && file.created()) static_cast<void>(RemoveFile(path));
  return written ? WriteOutcome::written : WriteOutcome::notWritten;
}
