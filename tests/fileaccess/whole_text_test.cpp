// The reader on its own: whatever the size the system reported, the bytes
// decide, and the result is what reading the file to its end gives (one mark
// removed from content longer than the mark, the text up to its first NUL);
// a size beyond the limit fails before a byte is read; every block is either
// handed over or given back.
#include "fileaccess/core/whole_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "tests/support/expected_text.h"
#include "tests/support/test_support.h"

namespace {

using testsupport::NulFreeBytes;

const std::string kMark = "\xEF\xBB\xBF";

// The blocks a read took and has not given back, and whether the next one fails.
std::set<void*> gLive;
int gFailAfter = -1;  // allocations left before one fails; -1 never

void* Allocate(uint32_t size) {
  if (gFailAfter == 0) return nullptr;
  if (gFailAfter > 0) --gFailAfter;
  void* block = std::malloc(size);
  gLive.insert(block);
  return block;
}

void Release(void* block) {
  EXPECT_EQ(gLive.erase(block), 1u) << "a block given back twice or never handed out";
  std::free(block);
}

const BlockAllocator kCounted = {Allocate, Release};

// What script must see of `content`.
std::string Expected(const std::string& content) {
  std::string text = content;
  if (text.size() > kMark.size() && text.compare(0, kMark.size(), kMark) == 0) text.erase(0, 3);
  return text.substr(0, text.find('\0'));
}

class WholeTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLive.clear();
    gFailAfter = -1;
  }

  // Reads `content` from a file while claiming the system reported `reported`.
  FileContent::Outcome ReadAs(const std::string& content, uint64_t reported, uint64_t limit,
                              std::string* text) {
    const std::string path = dir.file("text.bin");
    testsupport::WriteWholeFile(path, content);
    RegularFile file;
    EXPECT_EQ(file.OpenForReading(path), std::error_code());
    WholeText whole;
    const FileContent::Outcome outcome = ReadWholeText(file, reported, limit, kCounted, &whole);
    if (outcome == FileContent::Outcome::complete) {
      // The block holds a NUL right after the text or further on.
      EXPECT_EQ(whole.block[whole.textLength], '\0');
      *text = std::string(whole.block, whole.textLength);
      Release(whole.block);
    }
    EXPECT_TRUE(gLive.empty()) << "a block was neither handed over nor given back";
    return outcome;
  }

  testsupport::TempDir dir;
};

TEST_F(WholeTextTest, TheBytesDecideWhateverSizeWasReported) {
  const std::string large = NulFreeBytes(300000, 1);
  std::string withNul = kMark + NulFreeBytes(300000, 2);
  withNul[200000] = '\0';
  const std::string contents[] = {
      "",         "a",         "ab",
      kMark,      kMark + "a", kMark + kMark + "x",
      "\xEF\xBB", "abcd",      std::string("ab\0cd", 5),
      large,      withNul,     kMark + large,
  };
  for (const std::string& content : contents) {
    const uint64_t size = content.size();
    for (uint64_t reported : {size, uint64_t{0}, uint64_t{1}, uint64_t{3}, uint64_t{4},
                              size > 0 ? size - 1 : 0, size + 1, size + 1000, size / 2}) {
      std::string text;
      ASSERT_EQ(ReadAs(content, reported, UINT32_MAX - 1, &text), FileContent::Outcome::complete)
          << content.size() << " bytes reported as " << reported;
      EXPECT_TRUE(text == Expected(content))
          << content.size() << " bytes reported as " << reported << ": " << text.size()
          << " bytes delivered, " << Expected(content).size() << " expected";
    }
  }
}

TEST_F(WholeTextTest, TheTextEndsAtItsFirstNulWhereverThatIs) {
  // Every offset in and around the first words, from every alignment the
  // mark leaves, with a second NUL behind the first.
  for (const std::string& head : {std::string(), kMark}) {
    for (size_t at = 0; at < 80; ++at) {
      std::string content = NulFreeBytes(100, static_cast<unsigned>(at));
      content[at] = '\0';
      content[90] = '\0';
      content = head + content;
      std::string text;
      ASSERT_EQ(ReadAs(content, content.size(), UINT32_MAX - 1, &text),
                FileContent::Outcome::complete);
      EXPECT_EQ(text.size(), at) << "NUL at " << at << (head.empty() ? "" : " after a mark");
    }
  }
}

TEST_F(WholeTextTest, ASizeBeyondTheLimitFailsBeforeReading) {
  struct Case {
    std::string content;
    uint64_t reported;
    uint64_t limit;
    FileContent::Outcome outcome;
  };
  const std::string hundred = NulFreeBytes(100, 3);
  const Case cases[] = {
      {hundred, 100, 100, FileContent::Outcome::complete},
      {hundred, 100, 99, FileContent::Outcome::tooLarge},
      // The mark does not count against the limit.
      {kMark + hundred, 103, 100, FileContent::Outcome::complete},
      {kMark + hundred, 103, 99, FileContent::Outcome::tooLarge},
      // A file that grew past the limit while it was read.
      {hundred + hundred, 100, 150, FileContent::Outcome::tooLarge},
      // One that reports far more than it holds is refused on its word.
      {hundred, 1000, 500, FileContent::Outcome::tooLarge},
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(ReadAs(c.content, c.reported, c.limit, &text), c.outcome)
        << c.content.size() << " bytes reported as " << c.reported << ", limit " << c.limit;
  }
}

TEST_F(WholeTextTest, NoMemoryGivesEveryBlockBack) {
  // The block of the reported size, and the larger one a growing file needs.
  const std::string content = kMark + NulFreeBytes(100000, 4);
  for (int failAfter : {0, 1}) {
    for (uint64_t reported : {uint64_t{content.size()}, uint64_t{50000}, uint64_t{0}}) {
      gFailAfter = failAfter;
      std::string text;
      const FileContent::Outcome outcome = ReadAs(content, reported, UINT32_MAX - 1, &text);
      // With one block granted, only a growing file still meets the failure.
      const bool needsTwo = reported == 50000;
      EXPECT_EQ(outcome, failAfter == 0 || needsTwo ? FileContent::Outcome::noMemory
                                                    : FileContent::Outcome::complete)
          << "failing after " << failAfter << ", reported " << reported;
    }
  }
}

}  // namespace
