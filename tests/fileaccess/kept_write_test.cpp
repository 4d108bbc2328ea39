// Appends share the file with other writers (a log that other programs write
// too): each block goes to the end as it is when the block goes, so what
// another writer appended meanwhile stays in place, and a failed append takes
// back nothing but its own bytes, and only when nobody wrote after them.
#include "fileaccess/core/kept_write.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

#if !defined(_WIN32)
#include <sys/resource.h>

#include <csignal>
#endif

namespace {

// Hands out its blocks in turn; before every block but the first, another
// writer appends `other` to the file through a handle of its own.
class InterleavedAppends final : public BlockSource {
 public:
  InterleavedAppends(std::string path, std::vector<std::string> blocks, std::string other)
      : m_path(std::move(path)), m_blocks(std::move(blocks)), m_other(std::move(other)) {}

  std::string_view NextBlock() noexcept override {
    if (m_next == m_blocks.size()) return {};
    if (m_next > 0) {
      std::ofstream(m_path, std::ios::binary | std::ios::app) << m_other;
    }
    return m_blocks[m_next++];
  }

 private:
  std::string m_path;
  std::vector<std::string> m_blocks;
  std::string m_other;
  size_t m_next = 0;
};

TEST(KeptWrite, WhatAnotherWriterAppendsMeanwhileStays) {
  testsupport::TempDir dir;
  const std::string path = dir.file("shared.log");
  testsupport::WriteWholeFile(path, "old\n");
  InterleavedAppends blocks(path, {"first\n", "second\n", "third\n"}, "other\n");
  EXPECT_EQ(WriteKeepingOldContent(path, NewContent(blocks)), WriteOutcome::written);
  EXPECT_EQ(testsupport::ReadWholeFile(path), "old\nfirst\nother\nsecond\nother\nthird\n");
}

#if !defined(_WIN32)
TEST(KeptWrite, AFailedAppendLeavesTheBytesOfAnotherWriter) {
  // The system raises SIGXFSZ past the limit, which would end the process.
  struct sigaction ignore = {}, before = {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &before), 0);
  struct rlimit saved = {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);

  testsupport::TempDir dir;
  const std::string path = dir.file("shared.log");
  const std::string beyondTheLimit(128 << 10, 'x');
  struct rlimit limit = saved;
  limit.rlim_cur = 64 << 10;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  // Alone, the failed append goes again; after another writer's bytes it must
  // not, since cutting back would take theirs too.
  for (const bool otherWrites : {false, true}) {
    SCOPED_TRACE(otherWrites ? "another writer appends" : "no other writer");
    testsupport::WriteWholeFile(path, "old\n");
    InterleavedAppends blocks(path, {"first\n", beyondTheLimit}, otherWrites ? "other\n" : "");
    EXPECT_EQ(WriteKeepingOldContent(path, NewContent(blocks)), WriteOutcome::notWritten);
    const std::string kept = testsupport::ReadWholeFile(path);
    if (otherWrites) {
      EXPECT_EQ(kept.substr(0, 16), "old\nfirst\nother\n");
    } else {
      EXPECT_EQ(kept, "old\n");
    }
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &before, nullptr);
}
#endif

}  // namespace
