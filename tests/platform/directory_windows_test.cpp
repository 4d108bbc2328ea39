// What only Windows does: a held directory keeps its name, and links that
// the Linux side made show as reparse points that are never entered.
#include <windows.h>

#include "tests/platform/directory_fixture.h"

namespace directory_test {
namespace {

// A held directory cannot be renamed away, so the paths joined to it keep
// naming its entries.
TEST_F(DirectoryTest, AHeldDirectoryKeepsItsName) {
  const Result<Directory> directory = Directory::Open(dir.file("full"));
  ASSERT_TRUE(directory);
  EXPECT_FALSE(MoveFileW(U8(dir.file("full")).c_str(), U8(dir.file("moved")).c_str()));
  EXPECT_EQ(ByName(Listing(*directory)).count("inner.txt"), 1u);
}

// Folders laid out from the Linux side before the tests run (Wine cannot make
// a link itself): each test takes its own.
std::string LinuxLayout(const std::string& test) {
  return testsupport::WindowsPath(std::string(LINUX_LINKS) + "/" + test);
}

TEST(LinuxMadeLinks, ShowAsReparsePointsAndAreNeverEntered) {
  const std::string root = LinuxLayout("reparse");
  const Result<Directory> opened = Directory::Open(root + "\\tree");
  ASSERT_TRUE(opened) << opened.error().message();
  const Directory& tree = *opened;
  const std::map<std::string, EntryType> names = ByName(Listing(tree));
  EXPECT_EQ(names.at("link"), EntryType::DirectoryLink);
  EXPECT_EQ(names.at("sub"), EntryType::Directory);
  EXPECT_EQ(tree.Stat("link")->type, EntryType::DirectoryLink);
  EXPECT_EQ(tree.Stat("sub")->type, EntryType::Directory);

  // A reparse point refused as a final link says so.
  EXPECT_TRUE(IsOneOf(tree.OpenChild("link").error(), {ERROR_CANT_RESOLVE_FILENAME}));
  EXPECT_TRUE(
      IsOneOf(Directory::Open(root + "\\tree\\link").error(), {ERROR_CANT_RESOLVE_FILENAME}));
  EXPECT_TRUE(Directory::Open(root + "\\tree\\link", Directory::FinalLink::Follow));

  // Whether the link itself goes is the system's affair; what it points to
  // stays whole.
  static_cast<void>(tree.RemoveSubdirectory("link"));
  EXPECT_EQ(ReadWholeFile(root + "\\outside\\keep.txt"), "keep");
}

// A system that cannot make a link says so, and leaves no entry behind that
// a caller would take for one.
TEST_F(DirectoryTest, AMadeLinkIsThereOrReportedMissing) {
  const Result<Directory> opened = Directory::Open(dir.path());
  ASSERT_TRUE(opened);
  const Directory& directory = *opened;
  if (!directory.MakeSymbolicLink("link", dir.file("full"), true)) {
    EXPECT_EQ(directory.Stat("link")->type, EntryType::DirectoryLink);
    const Result<std::string> text = directory.ReadSymbolicLink("link");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, dir.file("full"));
  } else {
    EXPECT_FALSE(PathExists(dir.file("link")));
  }
  EXPECT_TRUE(IsOneOf(directory.ReadSymbolicLink("full").error(), {ERROR_NOT_A_REPARSE_POINT}));
  EXPECT_TRUE(
      IsOneOf(directory.ReadSymbolicLink("plain.txt").error(), {ERROR_NOT_A_REPARSE_POINT}));
}

}  // namespace
}  // namespace directory_test
