// The normal form of node paths and the parent rule, for both path styles on
// every build: the rules are data, so a Linux build checks the Windows rules
// too.
#include "nodes/node_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of a table: the path handed in, then the whole normal path and the leaf name expected
// back. Both results are spelled out, so a wrong leaf name shows even when the path is right.
struct NormalCase {
  std::string given;
  std::string path;
  std::string leafName;
};

// Counts the calls, so a test can tell whether the working directory was
// needed at all.
struct FakeWorkingDirectory {
  std::optional<std::string> answer;
  int calls = 0;
  // The callable points back at this object, so the object must outlive the call it is passed to.
  // An empty answer plays a system that cannot tell its working directory.
  auto source() {
    return [this] {
      ++calls;
      return answer;
    };
  }
};

// Each row gets a fresh counter, so the number of calls is judged per path. The
// lacksWorkingDirectory flag must stay false throughout, because this source has an answer ready.
void ExpectNormalForms(const PathStyle& style, const std::string& workingDirectory,
                       const std::vector<NormalCase>& cases) {
  for (const NormalCase& c : cases) {
    FakeWorkingDirectory cwd{workingDirectory};
    const NormalPath normal = NormalisePath(c.given, style, cwd.source());
    EXPECT_EQ(normal.path, c.path) << "given " << c.given;
    EXPECT_EQ(normal.leafName, c.leafName) << "given " << c.given;
    EXPECT_FALSE(normal.lacksWorkingDirectory) << "given " << c.given;
    // A path was joined when it grew and now begins with the working directory. "doc.txt" becomes
    // "/home/u/doc.txt", so one call is expected; "/home/u/doc.txt" begins the same way but did
    // not grow, so none is.
    const bool joined = c.path.size() > c.given.size() && c.path.rfind(workingDirectory, 0) == 0;
    EXPECT_EQ(cwd.calls, joined ? 1 : 0) << "given " << c.given;
  }
}

TEST(NodePathPosix, NormalForms) {
  // A single trailing separator is dropped, no more: "/home/u/dir//" keeps one slash and so has an
  // empty leaf name. A lone root is kept. Dot components and doubled separators inside the path
  // stay as given. "dir/" is joined like a bare name, while "sub/doc.txt" holds a separator and
  // stays relative.
  ExpectNormalForms(kPosixPathStyle, "/home/u",
                    {
                        {"/home/u/doc.txt", "/home/u/doc.txt", "doc.txt"},
                        {"/home/u/dir/", "/home/u/dir", "dir"},
                        {"/home/u/dir//", "/home/u/dir/", ""},
                        {"doc.txt", "/home/u/doc.txt", "doc.txt"},
                        {"sub/doc.txt", "sub/doc.txt", "doc.txt"},
                        {"/tmp/./a/../b", "/tmp/./a/../b", "b"},
                        {"a\\bc", "a/bc", "bc"},
                        {"\\\\srv\\share\\", "//srv/share", "share"},
                        {"a//b", "a//b", "b"},
                        {"C:", "/home/u/C:", "C:"},
                        {"Doc.TXT", "/home/u/Doc.TXT", "Doc.TXT"},
                        {"/", "/", ""},
                        {"\\", "/", ""},
                        {"//", "/", ""},
                        {"dir/", "/home/u/dir", "dir"},
                        {"\xc3\xa9t\xc3\xa9/\xe6\x97\xa5.txt", "\xc3\xa9t\xc3\xa9/\xe6\x97\xa5.txt",
                         "\xe6\x97\xa5.txt"},
                    });
}

TEST(NodePathWindows, NormalForms) {
  // "D:\" loses its separator and becomes the bare drive, which is its own leaf name; with two
  // separators one survives and the leaf name is empty. A colon alone does not make a drive path:
  // "x:y" is joined to the working directory like any bare name.
  ExpectNormalForms(kWindowsPathStyle, "C:\\Work",
                    {
                        {"C:/Users/u/doc.txt", "C:\\Users\\u\\doc.txt", "doc.txt"},
                        {"C:\\Users\\u\\", "C:\\Users\\u", "u"},
                        {"D:", "D:", "D:"},
                        {"D:\\", "D:", "D:"},
                        {"D:/", "D:", "D:"},
                        {"D:\\\\", "D:\\", ""},
                        {"doc.txt", "C:\\Work\\doc.txt", "doc.txt"},
                        {"a/b", "a\\b", "b"},
                        {"\\", "\\", ""},
                        {"/", "\\", ""},
                        {"//srv/share", "\\\\srv\\share", "share"},
                        {"x:y", "C:\\Work\\x:y", "x:y"},
                        {"C:\\a\\..\\.\\b", "C:\\a\\..\\.\\b", "b"},
                    });
}

TEST(NodePath, BareNameWithoutWorkingDirectoryStaysBare) {
  struct Case {
    const PathStyle* style;
    std::string given;
    std::string path;
  };
  // The rows with a trailing separator count as bare too: "dir/" is down to "dir" in the result,
  // and the working directory was still asked for.
  const Case cases[] = {{&kPosixPathStyle, "doc.txt", "doc.txt"},
                        {&kPosixPathStyle, "dir\\", "dir"},
                        {&kWindowsPathStyle, "doc.txt", "doc.txt"},
                        {&kWindowsPathStyle, "dir/", "dir"}};
  for (const Case& c : cases) {
    FakeWorkingDirectory cwd{std::nullopt};
    const NormalPath normal = NormalisePath(c.given, *c.style, cwd.source());
    EXPECT_TRUE(normal.lacksWorkingDirectory) << c.given;
    EXPECT_EQ(normal.path, c.path) << c.given;
    // No separator is left in these results, so the leaf name is the whole path and one expected
    // value serves both checks.
    EXPECT_EQ(normal.leafName, c.path) << c.given;
    // One call exactly: an empty answer is accepted and not asked for again.
    EXPECT_EQ(cwd.calls, 1) << c.given;
  }
}

TEST(NodePath, PathsWithSeparatorOrDriveNeverAskForWorkingDirectory) {
  struct Case {
    const PathStyle* style;
    std::string given;
  };
  // "E:/" is the delicate row: its normal form is just "E:", without a separator, yet the drive
  // must still keep it from being treated as a bare name.
  const Case cases[] = {{&kPosixPathStyle, "/x"},    {&kPosixPathStyle, "a/b"},
                        {&kPosixPathStyle, "/"},     {&kWindowsPathStyle, "E:"},
                        {&kWindowsPathStyle, "E:/"}, {&kWindowsPathStyle, "\\x"},
                        {&kWindowsPathStyle, "a\\b"}};
  for (const Case& c : cases) {
    FakeWorkingDirectory cwd{std::nullopt};
    const NormalPath normal = NormalisePath(c.given, *c.style, cwd.source());
    EXPECT_FALSE(normal.lacksWorkingDirectory) << c.given;
    EXPECT_EQ(cwd.calls, 0) << c.given;
  }
}

// A NUL byte is only a byte to the normal form: what follows it is kept.
TEST(NodePath, NulByteIsKeptWithEverythingAfterIt) {
  // The length is given because a string built from the literal alone would end at the NUL. Six
  // bytes, the NUL and three more make 10; the backslash after the NUL must still become a slash.
  const std::string given("/tmp/a\0b\\c", 10);
  FakeWorkingDirectory cwd{"/w"};
  const NormalPath normal = NormalisePath(given, kPosixPathStyle, cwd.source());
  EXPECT_EQ(normal.path, std::string("/tmp/a\0b/c", 10));
  EXPECT_EQ(normal.leafName, "c");

  // A bare name is joined whole: "/w/" and the three given bytes make 6.
  const NormalPath bare = NormalisePath(std::string("x\0y", 3), kPosixPathStyle, cwd.source());
  EXPECT_EQ(bare.path, std::string("/w/x\0y", 6));
  EXPECT_EQ(bare.leafName, std::string("x\0y", 3));
}

// A row whose parent equals its path marks a fixed point, where climbing ends.
struct ParentCase {
  std::string path;
  std::string parent;
};

TEST(NodePathPosix, ParentStopsBelowTheRoot) {
  // The parent is what stands before the last slash. "/home" would leave nothing, so it is its own
  // parent, as are names without a slash. The cut takes one separator: "a//b" gives "a/". A drive
  // means nothing to this style, so "C:/x" gives "C:".
  const ParentCase cases[] = {
      {"/home/u/doc.txt", "/home/u"},
      {"/home/u", "/home"},
      {"/home", "/home"},
      {"/", "/"},
      {"sub/doc.txt", "sub"},
      {"/home/u/dir/", "/home/u/dir"},
      {"doc.txt", "doc.txt"},
      {"", ""},
      {"a//b", "a/"},
      {"C:/x", "C:"},
  };
  for (const ParentCase& c : cases) {
    EXPECT_EQ(ParentPath(c.path, kPosixPathStyle), c.parent) << c.path;
  }
}

TEST(NodePathWindows, ParentStopsBelowADrivesRoot) {
  // "C:\Users" would leave the bare drive, so it stays itself. A leading double backslash gets no
  // such stop: "\\srv\share" gives "\\srv".
  const ParentCase cases[] = {
      {"C:\\Users\\u\\doc.txt", "C:\\Users\\u"},
      {"C:\\Users", "C:\\Users"},
      {"C:", "C:"},
      {"\\x", "\\x"},
      {"\\", "\\"},
      {"a\\b", "a"},
      {"\\\\srv\\share", "\\\\srv"},
      {"", ""},
      {"/home/x", "/home/x"},  // no backslash: a whole name to this style
  };
  for (const ParentCase& c : cases) {
    EXPECT_EQ(ParentPath(c.path, kWindowsPathStyle), c.parent) << c.path;
  }
}

// Following parents from any normal path ends at a fixed point in a few
// steps: the chain never cycles and never climbs to a node for the root.
TEST(NodePath, ParentChainsReachAFixedPointBelowTheRoot) {
  struct Case {
    const PathStyle* style;
    std::string path;
    std::string last;
  };
  // The first row climbs from "/a/b/c/d" through "/a/b/c" and "/a/b" to "/a", three steps, and
  // stays there.
  const Case cases[] = {{&kPosixPathStyle, "/a/b/c/d", "/a"},
                        {&kPosixPathStyle, "x/y/z", "x"},
                        {&kWindowsPathStyle, "D:\\a\\b\\c", "D:\\a"},
                        {&kWindowsPathStyle, "\\a\\b", "\\a"}};
  for (const Case& c : cases) {
    std::string path = c.path;
    int steps = 0;
    // The condition computes the parent and compares it with the current path; the loop ends when
    // they are equal, leaving the fixed point in path.
    for (std::string parent; (parent = ParentPath(path, *c.style)) != path; path = parent) {
      // The bound turns an endless chain into a failure, since ASSERT_LT leaves the test. The
      // longest chain here takes three steps.
      ASSERT_LT(++steps, 10) << c.path;
    }
    EXPECT_EQ(path, c.last) << c.path;
  }
}

}  // namespace
