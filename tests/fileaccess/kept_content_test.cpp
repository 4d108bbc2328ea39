// Writes that fail for want of space or past the process's file-size limit
// keep what the file held: a replacing write leaves the old bytes, a failed
// append cuts the file back to its old length, and a file the call created is
// taken away again.
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "tests/fileaccess/fileaccess_fixture.h"

#if !defined(_WIN32)
#include <sys/resource.h>
#endif

namespace fileaccess_test {
namespace {

namespace fs = std::filesystem;

using testsupport::ReadWholeFile;
using testsupport::WriteWholeFile;

const char* const kWriters[] = {"writeTextFile", "appendTextFile", "writeBase64ToFile"};

// Base64 of `bytes`, so that writeBase64ToFile gets as many bytes to write
// as the others.
std::string Base64Of(const std::string& bytes) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i + 2 < bytes.size(); i += 3) {
    const uint32_t group = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
    for (int shift : {18, 12, 6, 0}) out += alphabet[(group >> shift) & 63];
  }
  return out;
}

class KeptContent : public FileAccess {
 protected:
  // Each writer with `size` bytes into `folder`, where they cannot fit: on an
  // existing file and on a missing one.
  void ExpectFailedWritesKeepEverything(const std::string& folder, size_t size) {
    const std::string old = NulFreeBytes(10000, 1);
    const std::string data = NulFreeBytes(size, 2);
    const std::string file = testsupport::In(folder, "kept.txt");
    const std::string missing = testsupport::In(folder, "missing.txt");
    for (const char* method : kWriters) {
      const std::string argument =
          std::string(method) == "writeBase64ToFile" ? Base64Of(data) : data;
      WriteWholeFile(file, old);
      EXPECT_TRUE(Refused(Run(method, Node(file), {Value(argument)}),
                          Filled("writeTextFile: Can not write to file %s", file)))
          << method;
      EXPECT_TRUE(ReadWholeFile(file) == old) << method << " changed the file";
      // The missing file as script may name it: a node made by script, which
      // says it exists not and may be written.
      EXPECT_FALSE(Run(method, MadeNode(missing, false, false), {Value(argument)}).ok) << method;
      EXPECT_FALSE(testsupport::PathExists(missing)) << method << " left a file behind";
    }
    // What fits is written as ever.
    const Outcome fits = Run("writeTextFile", Node(file), {Value("fits")});
    EXPECT_TRUE(fits.ok) << fits.exception;
    EXPECT_EQ(ReadWholeFile(file),
              "\xEF\xBB\xBF"
              "fits");
    fs::remove(fs::u8path(file));
  }
};

// A tmpfs of 1 MiB that the CTest fixture mounts (see CMakeLists.txt); where
// it could not, the test has nothing to write into.
TEST_F(KeptContent, ASmallFileSystemThatFillsUp) {
  const char* mounted = std::getenv("CORVANE_SMALL_FS");
  if (mounted == nullptr) GTEST_SKIP() << "CORVANE_SMALL_FS names no folder";
#if defined(_WIN32)
  const std::string folder = testsupport::WindowsPath(mounted);
#else
  const std::string folder = mounted;
#endif
  if (!testsupport::PathExists(testsupport::In(folder, "mounted"))) {
    GTEST_SKIP() << folder << " is no small file system (the fixture could not mount one)";
  }
  ExpectFailedWritesKeepEverything(folder, 2u << 20);
}

TEST_F(KeptContent, TheProcesssFileSizeLimit) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows has no file-size limit per process";
#else
  // Past the limit the system raises SIGXFSZ, which would end the browser
  // unless it ignores the signal, as this one does.
  struct sigaction ignore = {}, before = {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &before), 0);
  struct rlimit saved = {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // A limit within the first block that a writer puts, and one that several
  // whole blocks of decoded data pass before the write fails.
  const struct {
    rlim_t limit;
    size_t size;
  } cases[] = {{64 << 10, 100 << 10}, {1 << 20, 2 << 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE("limit " + std::to_string(c.limit));
    struct rlimit limit = saved;
    limit.rlim_cur = c.limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    ExpectFailedWritesKeepEverything(dir.path(), c.size);
    setrlimit(RLIMIT_FSIZE, &saved);
  }
  sigaction(SIGXFSZ, &before, nullptr);
#endif
}

}  // namespace
}  // namespace fileaccess_test
