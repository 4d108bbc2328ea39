// The reader's content list on its own: reading to the end across chunks,
// the size limit that stops a read early, and dropping a prefix that spans
// chunks.
#include "fileaccess/core/file_content.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "fileaccess/core/charset.h"
#include "tests/support/expected_text.h"
#include "tests/support/test_support.h"

namespace {

using File = std::unique_ptr<RegularFile>;
using testsupport::PatternBytes;

// MoveTo is given no length, so the string is sized from size() before the call; afterwards the
// content is empty. With nothing read, &out[0] still refers to the string's terminating null.
std::string Taken(FileContent& content) {
  std::string out(static_cast<size_t>(content.size()), '\0');
  content.MoveTo(&out[0]);
  return out;
}

class FileContentTest : public ::testing::Test {
 protected:
  // Returns null when the file cannot be opened: a true result from OpenForReading means failure.
  // Each call rewrites the same content.bin, so the loops below let one File go before they open
  // the next.
  File Open(const std::string& bytes) {
    const std::string path = dir.file("content.bin");
    testsupport::WriteWholeFile(path, bytes);
    File file = std::make_unique<RegularFile>();
    if (file->OpenForReading(path)) return nullptr;
    return file;
  }
  testsupport::TempDir dir;
};

TEST_F(FileContentTest, ReadsToTheEndAcrossChunks) {
  // The sizes lie on 65536 and one byte to either side, on three times that (196608) and one byte
  // past it, and at 5 MiB plus 3 bytes.
  for (size_t size : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537},
                      size_t{196608}, size_t{196609}, size_t{(5u << 20) + 3}}) {
    const std::string bytes = PatternBytes(size, static_cast<unsigned>(size));
    File file = Open(bytes);
    ASSERT_TRUE(file);
    FileContent content;
    // A file over its limit is read to limit + 1 bytes, so this is the largest limit for which
    // that sum does not wrap round to 0.
    EXPECT_EQ(content.ReadAll(*file, UINT64_MAX - 1), FileContent::Outcome::complete);
    EXPECT_EQ(content.size(), size);
    EXPECT_TRUE(Taken(content) == bytes) << size;
    EXPECT_EQ(content.size(), 0u);
  }
}

TEST_F(FileContentTest, StopsOneBytePastTheLimit) {
  struct Case {
    size_t size;
    uint64_t limit;
    FileContent::Outcome outcome;
  };
  const Case cases[] = {
      {100, 100, FileContent::Outcome::complete},
      {100, 99, FileContent::Outcome::tooLarge},
      {100, 0, FileContent::Outcome::tooLarge},
      {0, 0, FileContent::Outcome::complete},
      {200000, 70000, FileContent::Outcome::tooLarge},
      {200000, 199999, FileContent::Outcome::tooLarge},
      {200000, 200000, FileContent::Outcome::complete},
  };
  for (const Case& c : cases) {
    const std::string bytes = PatternBytes(c.size, static_cast<unsigned>(c.size));
    File file = Open(bytes);
    FileContent content;
    EXPECT_EQ(content.ReadAll(*file, c.limit), c.outcome) << c.size << "/" << c.limit;
    // A file over the limit is not read further than needed to know it.
    const uint64_t expected = c.outcome == FileContent::Outcome::complete ? c.size : c.limit + 1;
    // With 200000 bytes and a limit of 70000, the content holds 70001 bytes. With a limit of
    // 199999 it holds all 200000, yet the outcome is still tooLarge.
    EXPECT_EQ(content.size(), expected) << c.size << "/" << c.limit;
    char next = 0;
    // Reading one more byte from the same file shows where ReadAll left the read position. In the
    // 70000 case it must give bytes[70001]; a reader that fetched a whole chunk and trimmed it
    // would give a later byte.
    const Result<size_t> more = file->Read(&next, 1);
    ASSERT_TRUE(more) << more.error().message();
    EXPECT_EQ(*more, expected < c.size ? 1u : 0u) << c.size << "/" << c.limit;
    if (*more == 1) {
      EXPECT_EQ(next, bytes[expected]) << c.size << "/" << c.limit;
    }
  }
}

TEST_F(FileContentTest, DropsAPrefixThatSpansChunks) {
  const std::string bytes = PatternBytes(200000, 200000);
  for (size_t drop : {size_t{0}, size_t{3}, size_t{65535}, size_t{65536}, size_t{65540},
                      size_t{199999}, size_t{200000}}) {
    File file = Open(bytes);
    FileContent content;
    ASSERT_EQ(content.ReadAll(*file, UINT64_MAX - 1), FileContent::Outcome::complete);
    EXPECT_TRUE(content.StartsWith(bytes.data(), drop)) << drop;
    // A prefix one byte longer than the drop, wrong in its last byte alone, so a comparison that
    // stops early would accept it. For a drop of 65536 the wrong byte is at index 65536. For
    // 200000, substr has no further byte to take, so the file's own last byte is the one changed.
    std::string other = bytes.substr(0, drop + 1);
    other.back() = static_cast<char>(other.back() ^ 1);
    EXPECT_FALSE(content.StartsWith(other.data(), other.size())) << drop;
    // The StartsWith calls above must not consume anything, or the sizes and bytes checked from
    // here on would be off. A drop of 200000 leaves nothing, and an empty prefix must still match.
    content.DropFront(drop);
    EXPECT_EQ(content.size(), bytes.size() - drop);
    EXPECT_TRUE(content.StartsWith(bytes.data() + drop, bytes.size() - drop)) << drop;
    EXPECT_TRUE(Taken(content) == bytes.substr(drop)) << drop;
  }
}

TEST_F(FileContentTest, EveryContentIsUtf8AndConvertsToItself) {
  // Nothing at all, a UTF-8 mark alone, a UTF-16 little-endian mark with one letter, and a lone
  // 0xE9 that is not valid UTF-8. The explicit length 4 keeps the NUL, and the split literal stops
  // the letter a from being read as part of the hex escape.
  for (const std::string& bytes : {std::string(), std::string("\xEF\xBB\xBF"),
                                   std::string("\xFF\xFE"
                                               "a\0",
                                               4),
                                   std::string("caf\xE9")}) {
    File file = Open(bytes);
    FileContent content;
    ASSERT_EQ(content.ReadAll(*file, 100), FileContent::Outcome::complete);
    EXPECT_EQ(detectBOM(content), kCharsetUTF8);
    EXPECT_EQ(UTF8FromCharset(kCharsetUTF8, bytes), bytes);
  }
}

}  // namespace
