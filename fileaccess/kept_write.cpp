#include "fileaccess/kept_write.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "fileaccess/charset.h"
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
      if (!file.WriteAt(from, prefix + from, static_cast<size_t>(end - from))) return false;
      from = end;
    }
    if (from >= to) return true;
    return file.WriteAt(from, data + (from - prefixSize), static_cast<size_t>(to - from));
  }
};

// Replacing: the part beyond the old end goes first, which takes the new
// space with the real bytes while the old content is still whole; only then
// are the old bytes overwritten, in space the file already has.
bool Replace(RegularFile& file, uint64_t oldSize, const MarkedBytes& content) {
  const uint64_t end = content.size();
  if (end > oldSize && !content.WriteRange(file, oldSize, end)) return false;
  if (!content.WriteRange(file, 0, std::min(oldSize, end))) return false;
  return end >= oldSize || file.Truncate(end);
}

// Bytes held whole, as the one block of an append.
class HeldBlock final : public BlockSource {
 public:
  explicit HeldBlock(std::string_view bytes) : m_rest(bytes) {}
  std::string_view NextBlock() noexcept override { return std::exchange(m_rest, {}); }

 private:
  std::string_view m_rest;
};

// Appending: each block after those before it, as it comes.
bool Append(RegularFile& file, uint64_t oldSize, BlockSource& blocks) {
  uint64_t end = oldSize;
  for (std::string_view block = blocks.NextBlock(); !block.empty(); block = blocks.NextBlock()) {
    if (!file.WriteAt(end, block.data(), block.size())) return false;
    end += block.size();
  }
  return true;
}

bool WriteNewContent(RegularFile& file, uint64_t oldSize, const NewContent& content) {
  if (content.blocks() != nullptr) return Append(file, oldSize, *content.blocks());
  const std::string_view held = content.held();
  if (content.mode() == WriteMode::replaceWithMark) {
    return Replace(file, oldSize,
                   {kUTF8ByteOrderMark, kUTF8ByteOrderMarkSize, held.data(), held.size()});
  }
  HeldBlock whole(held);
  return Append(file, oldSize, whole);
}

}  // namespace

WriteOutcome WriteKeepingOldContent(const std::string& path, const NewContent& content) {
  RegularFile file;
  // Anything but a regular file (a FIFO, a device) could keep the browser
  // waiting or swallow the bytes; it fails as a file that does not open.
  if (file.OpenForWriting(path) != RegularFile::Opened::ok) return WriteOutcome::notOpened;
  const std::optional<uint64_t> oldSize = file.SizeAtOpen();
  bool written = false;
  if (oldSize) {
    written = WriteNewContent(file, *oldSize, content);
    // Whatever part of the new bytes went beyond the old end goes again.
    if (!written) file.Truncate(*oldSize);
  }
  // Data that the system kept back meets a full disk only here.
  written = file.Close() && written;
  if (!written && file.created()) RemoveFile(path);
  return written ? WriteOutcome::written : WriteOutcome::notWritten;
}
