// makeDirectory: one directory made from the node's path, and the system's
// own error number when it refuses.
#include <filesystem>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "tests/fileaccess/fileaccess_fixture.h"

namespace fileaccess_test {
namespace {

using testhost::Fn;

namespace fs = std::filesystem;

using MakeDirectory = FileAccess;

// The system's numbers for the refusals, as the message prints them.
#if defined(_WIN32)
const char kExists[] = "b7";       // ERROR_ALREADY_EXISTS
// Errors are compared as lower-case hexadecimal without a prefix: 183 is b7 and 123 is 7b.
const char kNoParent[] = "3";      // ERROR_PATH_NOT_FOUND
const char kInvalidName[] = "7b";  // ERROR_INVALID_NAME
#else
// Hexadecimal here too: EEXIST is 17, so 11, and EINVAL is 22, so 16.
const char kExists[] = "11";       // EEXIST
const char kNoParent[] = "2";      // ENOENT
const char kInvalidName[] = "16";  // EINVAL
#endif

bool IsDirectory(const std::string& path) { return fs::is_directory(fs::u8path(path)); }

TEST_F(MakeDirectory, MakesTheLastComponentAndAnswersUndefined) {
  const std::string made = dir.file("made");
  const Outcome o = Run("makeDirectory", Node(made));
  EXPECT_TRUE(o.ok) << o.exception;
  EXPECT_TRUE(o.value.isVoid());
  EXPECT_TRUE(IsDirectory(made));

  // A node made by script is taken at its word; only its path is read.
  const std::string second = testsupport::In(made, "\xC3\xA9t\xC3\xA9");
  // The difference of two counts leaves out reads made earlier. Exactly one may be added, for the
  // path, so neither "exists" nor "isDir" is asked.
  const int readsBefore = host().callCount(Fn::getproperty);
  EXPECT_TRUE(Run("makeDirectory", MadeNode(second, true, false)).ok);
  EXPECT_EQ(host().callCount(Fn::getproperty) - readsBefore, 1);
  EXPECT_TRUE(IsDirectory(second));
}

TEST_F(MakeDirectory, ReportsTheSystemsRefusal) {
  testsupport::WriteWholeFile(dir.file("file"), "x");
  // The NUL is appended as a counted string, because a plain literal would end at it.
  const std::string nul = dir.file("a") + std::string(1, '\0') + "b";
  struct Case {
    std::string path;
    std::string shown;  // what %s prints of the path
    const char* error;
  };
  const Case cases[] = {
      {dir.path(), dir.path(), kExists},
      {dir.file("file"), dir.file("file"), kExists},
      {testsupport::In(dir.file("no"), "sub"), testsupport::In(dir.file("no"), "sub"), kNoParent},
      {nul, dir.file("a"), kInvalidName},
  };
  // Each node claims that nothing exists at its path, so the refusal has to come from the system
  // and not from the node's own answers. An existing directory and an existing plain file give the
  // same number.
  for (const Case& c : cases) {
    EXPECT_TRUE(
        Refused(Run("makeDirectory", MadeNode(c.path, false, false)),
                "makeDirectory: Can not make directory " + c.shown + ", error: " + c.error));
  }
  // Neither the name cut at its NUL nor the missing parent may be left behind by a refused call.
  EXPECT_FALSE(testsupport::PathExists(dir.file("a")));
  EXPECT_FALSE(testsupport::PathExists(dir.file("no")));
}

TEST_F(MakeDirectory, RefusesWhatIsNoNode) {
  const std::string message = "makeDirectory: Expecting node object as argument";
  EXPECT_TRUE(Refused(testhost::Call(root, "makeDirectory"), message));
  EXPECT_TRUE(Refused(Run("makeDirectory", Value(dir.file("x"))), message));
  EXPECT_TRUE(
      Refused(Run("makeDirectory", hostObject({{"path", Value(dir.file("x"))}, {"isDir", false}})),
              message));
  EXPECT_FALSE(testsupport::PathExists(dir.file("x")));
}

TEST_F(MakeDirectory, AnUnreadablePathMakesNothing) {
  const Value node = Node(dir.file("x"));
  // Set only after the node is built, so that the read that fails is the one makeDirectory makes
  // for the path.
  host().failNth(Fn::getproperty, 1);
  EXPECT_TRUE(Refused(Run("makeDirectory", node), "Could not get property path"));
  EXPECT_FALSE(testsupport::PathExists(dir.file("x")));
}

#if !defined(_WIN32)
TEST_F(MakeDirectory, TheProcessMaskShapesTheMode) {
  for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
    // The mask belongs to the whole process, so it is put back right after the call, before the
    // ASSERT below can leave the test.
    const mode_t old = umask(mask);
    const std::string made = dir.file("mask" + std::to_string(mask));
    EXPECT_TRUE(Run("makeDirectory", Node(made)).ok);
    umask(old);
    struct stat status = {};
    ASSERT_EQ(stat(made.c_str(), &status), 0);
    // Mask 022 leaves 0755, 077 leaves 0700 and 0 leaves 0777.
    EXPECT_EQ(status.st_mode & 07777, 0777 & ~mask) << made;
  }
}

TEST_F(MakeDirectory, ReportsAParentThatForbidsIt) {
  if (RunningAsRoot()) GTEST_SKIP() << "the superuser may write anywhere";
  const std::string locked = dir.file("locked");
  // Mode 0555 allows listing and entering but not writing, so making "sub" inside fails with
  // EACCES, which is 13 and prints as d.
  ASSERT_EQ(mkdir(locked.c_str(), 0555), 0);
  EXPECT_TRUE(Refused(Run("makeDirectory", Node(locked + "/sub")),
                      "makeDirectory: Can not make directory " + locked + "/sub, error: d"));
}
#endif

}  // namespace
}  // namespace fileaccess_test
