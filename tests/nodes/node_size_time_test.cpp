// A node's size and lastModified as a file browser reads them: afresh on every
// read, through links as exists follows them, 0 for a folder's size, and -1
// where the system cannot tell.
#include <filesystem>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include "tests/nodes/node_scenario.h"

namespace nodes_test {
namespace {

namespace fs = std::filesystem;
using testsupport::WriteWholeFile;

// 2001-09-09 01:46:40.250 UTC, and 2033-05-18 03:33:20 UTC: past 2^31 seconds,
// so a 32-bit time would show.
constexpr double kEarlyMs = 1000000000250.0;
constexpr double kLateMs = 2000000000000.0;

// Sets the modification time the system keeps, in milliseconds since 1970.
void SetModified(const std::string& path, double ms) {
#if defined(_WIN32)
  // Windows opens a folder this way just with the backup flag, and the tests set times on folders
  // too. The right to write attributes is enough for changing the time.
  const HANDLE file = CreateFileW(fs::u8path(path).wstring().c_str(), FILE_WRITE_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  // A FILETIME counts steps of 100 nanoseconds from 1601, so a millisecond is 10000 steps and the
  // constant moves the start to 1970. kEarlyMs becomes 126444736002500000.
  const long long steps = static_cast<long long>(ms) * 10000 + 116444736000000000LL;
  // The cast keeps the low 32 bits, and the shift supplies the high ones.
  FILETIME time{static_cast<DWORD>(steps), static_cast<DWORD>(steps >> 32)};
  EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
  CloseHandle(file);
#else
  // The milliseconds are split into seconds and nanoseconds: kEarlyMs gives 1000000000 seconds and
  // 250000000 nanoseconds. The array holds the access time first and the modification time second;
  // both get the same value.
  const long long whole = static_cast<long long>(ms);
  const struct timespec times[2] = {{whole / 1000, (whole % 1000) * 1000000},
                                    {whole / 1000, (whole % 1000) * 1000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
#endif
}

class NodeSizeAndTime : public NodeScenario {
 protected:
  double Number(const Value& node, const char* property) {
    const Outcome read = testhost::Get(node, property);
    // The reply must be a double even for small whole numbers; an integer variant fails here.
    const bool number = read.value.type() == NPVariantType_Double;
    EXPECT_TRUE(read.ok && number) << property << ": " << read.exception;
    EXPECT_EQ(read.exception, "") << property;
    // -1 is a real answer of these properties, so a reply of the wrong type returns -2 and cannot
    // pass for it.
    return number ? read.value.asDouble() : -2;
  }
};

TEST_F(NodeSizeAndTime, AnswerForFilesFoldersAndMissingPaths) {
  WriteWholeFile(dir.file("twelve.txt"), "twelve bytes");
  SetModified(dir.file("twelve.txt"), kEarlyMs);
  WriteWholeFile(dir.file("empty"), "");
  SetModified(dir.file("empty"), kLateMs);
  fs::create_directory(fs::u8path(dir.file("folder")));
  WriteWholeFile(dir.file("folder/inside"), "not counted in the folder's size");
  // Set after the file inside was written, because adding an entry updates the folder's own
  // modification time.
  SetModified(dir.file("folder"), kLateMs);
  // One character of two UTF-8 bytes, so the expected size of 2 shows that bytes are counted.
  WriteWholeFile(dir.file("\xc3\xa9t\xc3\xa9.txt"), "\xc3\xa9");
  SetModified(dir.file("\xc3\xa9t\xc3\xa9.txt"), kEarlyMs);

  struct Case {
    std::string name;
    double size;
    double lastModified;
  };
  // The last name is "twelve.txt", a NUL and four more bytes, 15 in all. It must answer -1
  // although the part before the NUL exists.
  const Case cases[] = {
      {"twelve.txt", 12, kEarlyMs}, {"empty", 0, kLateMs},
      {"folder", 0, kLateMs},       {"\xc3\xa9t\xc3\xa9.txt", 2, kEarlyMs},
      {"missing", -1, -1},          {std::string("twelve.txt\0tail", 15), -1, -1},
  };
  for (const Case& c : cases) {
    const Value node = Node(dir.file(c.name));
    EXPECT_EQ(Number(node, "size"), c.size) << c.name;
    EXPECT_EQ(Number(node, "lastModified"), c.lastModified) << c.name;
  }
}

TEST_F(NodeSizeAndTime, AreReadAfreshOnEveryRead) {
  // This one node, made before its file exists, serves every read below, so a value kept from an
  // earlier read would show.
  const Value node = Node(dir.file("growing"));
  EXPECT_EQ(Number(node, "size"), -1);
  WriteWholeFile(dir.file("growing"), "abc");
  SetModified(dir.file("growing"), kEarlyMs);
  EXPECT_EQ(Number(node, "size"), 3);
  EXPECT_EQ(Number(node, "lastModified"), kEarlyMs);
  WriteWholeFile(dir.file("growing"), "abcdef");
  // The time is set after each write, since writing stamps the file with the current time.
  SetModified(dir.file("growing"), kLateMs);
  EXPECT_EQ(Number(node, "size"), 6);
  EXPECT_EQ(Number(node, "lastModified"), kLateMs);
}

// Script numbers are doubles; a size past 4 GiB must not wrap. The file is
// sparse, so it costs no disk.
TEST_F(NodeSizeAndTime, SizePastFourGibibytesKeepsItsValue) {
  // This is 5368709127 bytes; cut to 32 bits it would read 1073741831. A double holds such whole
  // numbers exactly.
  const double size = 5.0 * 1024 * 1024 * 1024 + 7;
  WriteWholeFile(dir.file("large"), "");
  fs::resize_file(fs::u8path(dir.file("large")), static_cast<std::uintmax_t>(size));
  EXPECT_EQ(Number(Node(dir.file("large")), "size"), size);
}

#if defined(_WIN32)
// A bare drive names the drive's root folder, which the system opens only
// with its separator.
TEST_F(NodeSizeAndTime, ADrivesRootIsAFolder) {
  // The first two characters, such as "C:". The assertion below stops the test if the temporary
  // folder's path does not begin with a drive.
  const std::string drive = dir.path().substr(0, 2);
  ASSERT_EQ(drive[1], ':') << dir.path();
  const Value driveRoot = Node(drive);
  EXPECT_EQ(Number(driveRoot, "size"), 0) << drive;
  EXPECT_GT(Number(driveRoot, "lastModified"), 0) << drive;
}
#else
TEST_F(NodeSizeAndTime, FollowLinksAsExistsDoes) {
  WriteWholeFile(dir.file("target"), "seven b");
  SetModified(dir.file("target"), kEarlyMs);
  fs::create_symlink(dir.file("target"), dir.file("link"));
  // The link is made before its folder, which is allowed because a link's target is not checked;
  // the folder exists by the time the size is read.
  fs::create_symlink(dir.file("folder"), dir.file("folder-link"));
  fs::create_directory(fs::u8path(dir.file("folder")));
  fs::create_symlink(dir.file("nowhere"), dir.file("dangling"));

  const Value link = Node(dir.file("link"));
  // Seven is the size of the target's content, not the length of the path stored in the link.
  EXPECT_EQ(Number(link, "size"), 7);
  EXPECT_EQ(Number(link, "lastModified"), kEarlyMs);
  EXPECT_EQ(Number(Node(dir.file("folder-link")), "size"), 0);
  const Value dangling = Node(dir.file("dangling"));
  EXPECT_FALSE(Test(dangling, "exists"));
  EXPECT_EQ(Number(dangling, "size"), -1);
  EXPECT_EQ(Number(dangling, "lastModified"), -1);
}
#endif

}  // namespace
}  // namespace nodes_test
