// readTextFile: whole files as one string, one UTF-8 mark removed, the
// result cut at its first NUL, and every failure reported.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/fileaccess/fileaccess_fixture.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace fileaccess_test {
namespace {

using testsupport::WriteWholeFile;

using ReadTextFile = FileAccess;

const std::string kMark = "\xEF\xBB\xBF";

// The process's open descriptors where the system lists them, else 0. Under
// Wine the list is the emulator's own, which moves by itself.
size_t OpenDescriptors() {
  size_t n = 0;
#if !defined(_WIN32)
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end;
       it.increment(ec)) {
    ++n;
  }
#endif
  return n;
}

TEST_F(ReadTextFile, RemovesOneMarkFromTextLongerThanTheMarkAndCutsAtNul) {
  struct Case {
    const char* label;
    std::string onDisk;
    std::string read;
  };
  const Case cases[] = {
      {"empty file", "", ""},
      {"plain text", "abc\r\nline\n", "abc\r\nline\n"},
      {"mark and text", kMark + "abc", "abc"},
      {"mark and one byte", kMark + "a", "a"},
      {"the bare mark", kMark, kMark},
      {"two marks", kMark + kMark + "abc", kMark + "abc"},
      {"a cut mark", "\xEF\xBB", "\xEF\xBB"},
      {"a mark later on", "a" + kMark, "a" + kMark},
      {"UTF-16 little endian",
       std::string("\xFF\xFE"
                   "a\0b\0",
                   6),
       "\xFF\xFE"
       "a"},
      {"UTF-16 big endian", std::string("\xFE\xFF\0a", 4), "\xFE\xFF"},
      {"single-byte code page", "caf\xE9", "caf\xE9"},
      {"NUL inside", std::string("ab\0cd", 5), "ab"},
      {"NUL first", std::string("\0abc", 4), ""},
      {"NUL right after the mark", kMark + std::string("\0x", 2), ""},
  };
  for (const Case& c : cases) {
    const std::string file = dir.file("bom.txt");
    WriteWholeFile(file, c.onDisk);
    const Outcome o = Read(Node(file));
    ASSERT_TRUE(o.ok) << c.label << ": " << o.exception;
    EXPECT_EQ(o.value.asString(), c.read) << c.label;
    EXPECT_EQ(testsupport::ReadWholeFile(file), c.onDisk) << c.label << ": file changed";
  }
}

TEST_F(ReadTextFile, DeliversFilesOfEverySizeWholeAndInOrder) {
  // Around the small chunk a reader might use, the large ones this one uses,
  // and the mark taken from the first of several chunks.
  const size_t sizes[] = {1,     4068,  4069,   4070,   4096,   65535,
                          65536, 65537, 196607, 196608, 196609, (3u << 20) + 7};
  for (const bool marked : {false, true}) {
    for (size_t size : sizes) {
      const std::string text = NulFreeBytes(size, static_cast<unsigned>(size));
      const std::string file = dir.file("sized.txt");
      WriteWholeFile(file, marked ? kMark + text : text);
      const Outcome o = Read(Node(file));
      ASSERT_TRUE(o.ok) << size << ": " << o.exception;
      EXPECT_TRUE(o.value.asString() == text) << "size " << size << (marked ? " with mark" : "")
                                              << ": got " << o.value.asString().size() << " bytes";
    }
  }
}

TEST_F(ReadTextFile, ReadsFilesThatReportNoSize) {
#if defined(_WIN32)
  GTEST_SKIP() << "no /proc on Windows";
#else
  std::string expected;
  ASSERT_TRUE(testsupport::ReadWholeFile("/proc/version", &expected));
  ASSERT_FALSE(expected.empty());
  const Outcome version = Read(Node("/proc/version"));
  ASSERT_TRUE(version.ok) << version.exception;
  EXPECT_EQ(version.value.asString(), expected);

  // The values change between reads; the set of fields shows the read was whole.
  const auto fields = [](const std::string& text) {
    std::set<std::string> names;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) names.insert(line.substr(0, line.find(':')));
    return names;
  };
  const Outcome status = Read(Node("/proc/self/status"));
  ASSERT_TRUE(status.ok) << status.exception;
  EXPECT_EQ(fields(status.value.asString()),
            fields(testsupport::ReadWholeFile("/proc/self/status")));
  EXPECT_EQ(status.value.asString().back(), '\n');
#endif
}

TEST_F(ReadTextFile, RefusesMissingPathsAndDirectories) {
  // A node of the plug-in's own may be tested only once its open has failed;
  // the refusal must still be the one its "exists" and "isDir" give.
  WriteWholeFile(dir.file("plain.txt"), "text");
  const std::string nul = dir.file("plain.txt") + std::string("\0", 1);
  const std::string below = dir.file("plain.txt") + dir.file("").back() + "below";
  const std::string missing[] = {dir.file("missing.txt"), below, nul};
  for (const std::string& path : missing) {
    EXPECT_TRUE(Refused(Read(Node(path)), Filled("readTextFile: File %s does not exists",
                                                 path.substr(0, path.find('\0')))))
        << path;
  }
  EXPECT_TRUE(Refused(Read(Node(dir.path())),
                      Filled("readTextFile: Can not read directory %s as text file", dir.path())));
  // The script's word decides, even against the file system.
  EXPECT_TRUE(
      Refused(Read(MadeNode(dir.file("x"), true, true)),
              Filled("readTextFile: Can not read directory %s as text file", dir.file("x"))));
}

TEST_F(ReadTextFile, ReportsAFileThatCannotBeOpened) {
  // Claimed to exist but missing, and a path whose NUL byte names no file:
  // neither may read the file named by the bytes before the NUL.
  WriteWholeFile(dir.file("prefix"), "must not be read");
  const std::string paths[] = {dir.file("gone.txt"), dir.file("prefix") + std::string("\0.txt", 5)};
  for (const std::string& path : paths) {
    const Outcome o = Read(MadeNode(path, true, false));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.exception, Filled("readTextFile: Can not open file %s for reading",
                                  path.substr(0, path.find('\0'))));
  }
}

TEST_F(ReadTextFile, ReportsAFileWithoutReadPermission) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows has no owner read bit to take away";
#else
  if (RunningAsRoot()) GTEST_SKIP() << "root opens a file without read permission";
  const std::string file = dir.file("secret.txt");
  WriteWholeFile(file, "secret");
  ASSERT_EQ(chmod(file.c_str(), 0), 0);
  EXPECT_TRUE(
      Refused(Read(Node(file)), Filled("readTextFile: Can not open file %s for reading", file)));
#endif
}

TEST_F(ReadTextFile, FailsInsteadOfDeliveringPartOfAFile) {
  // A directory taken for a file is no regular file and does not open.
  EXPECT_TRUE(Refused(Read(MadeNode(dir.path(), true, false)),
                      Filled("readTextFile: Can not open file %s for reading", dir.path())));
#if !defined(_WIN32)
  // The process's memory reads as a file of no size whose first read fails.
  EXPECT_TRUE(Refused(Read(Node("/proc/self/mem")),
                      Filled("readTextFile: Can not read file %s", "/proc/self/mem")));
#endif
}

TEST_F(ReadTextFile, LeavesNoFileOpen) {
  const std::string file = dir.file("many.txt");
  WriteWholeFile(file, "x");
  const Value node = Node(file);
  const size_t before = OpenDescriptors();
  for (int i = 0; i < 300; ++i) {
    ASSERT_TRUE(Read(node).ok);
    ASSERT_FALSE(Read(MadeNode(dir.path(), true, false)).ok);
    ASSERT_TRUE(Run("appendTextFile", node, {Value("y")}).ok);
    ASSERT_TRUE(Run("writeBase64ToFile", node, {Value("eg==")}).ok);
  }
  EXPECT_EQ(OpenDescriptors(), before);
  // Windows refuses to remove a file that is still open.
  std::error_code ec;
  EXPECT_TRUE(std::filesystem::remove(std::filesystem::u8path(file), ec)) << ec.message();
}

}  // namespace
}  // namespace fileaccess_test
