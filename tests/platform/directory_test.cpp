// The directory handles: listings with their types, work on entries relative
// to a handle, links read and made, and a handle that keeps meaning its own
// directory when the name it was opened by changes.
#include "tests/platform/directory_fixture.h"

namespace directory_test {
namespace {

TEST_F(DirectoryTest, ListsEveryEntryOnceInTheSystemsOrderWithoutDots) {
  const Directory directory = Directory::Open(dir.path());
  ASSERT_TRUE(directory.isOpen()) << LastSystemError();
  const std::vector<DirectoryEntry> entries = Listing(directory);

  std::vector<std::string> expected;
  for (const fs::directory_entry& entry : fs::directory_iterator(U8(dir.path())))
    expected.push_back(entry.path().filename().u8string());
  std::vector<std::string> listed;
  for (const DirectoryEntry& entry : entries) listed.push_back(entry.name);
  EXPECT_EQ(listed, expected);

  // A listing reports Unknown where the file system keeps no type; then only
  // Stat can tell, and it must agree with what the listing did report.
  const std::map<std::string, EntryType> want = {{"plain.txt", EntryType::File},
                                                 {"empty", EntryType::Directory},
                                                 {"full", EntryType::Directory},
                                                 {kWideName, EntryType::File}};
  ASSERT_EQ(entries.size(), want.size());
  for (const DirectoryEntry& entry : entries) {
    ASSERT_EQ(want.count(entry.name), 1u) << entry.name;
    if (entry.type != EntryType::Unknown) {
      EXPECT_EQ(entry.type, want.at(entry.name)) << entry.name;
    }
    const std::optional<EntryStatus> status = directory.Stat(entry.name);
    ASSERT_TRUE(status) << entry.name;
    EXPECT_EQ(status->type, want.at(entry.name)) << entry.name;
  }
}

TEST_F(DirectoryTest, ListingStartsAfreshEachTime) {
  const Directory directory = Directory::Open(dir.path());
  const std::vector<DirectoryEntry> first = Listing(directory);
  WriteWholeFile(dir.file("later.txt"), "later");
  const std::vector<DirectoryEntry> second = Listing(directory);
  EXPECT_EQ(second.size(), first.size() + 1);
  EXPECT_EQ(ByName(second).count("later.txt"), 1u);
}

TEST_F(DirectoryTest, OpensOnlyDirectories) {
  struct Case {
    std::string path;
    bool opens;
  };
  const Case cases[] = {
      {dir.path(), true},
      {dir.file("empty"), true},
      {dir.file("plain.txt"), false},
      {dir.file("missing"), false},
      {testsupport::In(dir.file("missing"), "deeper"), false},
      {dir.path() + std::string(1, '\0') + "x", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Directory::Open(c.path).isOpen(), c.opens) << c.path;
    EXPECT_EQ(Directory::Open(c.path, Directory::FinalLink::Follow).isOpen(), c.opens) << c.path;
  }
  const Directory directory = Directory::Open(dir.path());
  EXPECT_TRUE(directory.OpenChild("full").isOpen());
  EXPECT_FALSE(directory.OpenChild("plain.txt").isOpen());
  EXPECT_FALSE(directory.OpenChild("missing").isOpen());
}

TEST_F(DirectoryTest, ChildAndParentKnowEachOther) {
  const Directory directory = Directory::Open(dir.path());
  const Directory child = directory.OpenChild("full");
  ASSERT_TRUE(child.isOpen());
  const std::optional<FileIdentity> own = directory.identity();
  const std::optional<FileIdentity> childs = child.identity();
  ASSERT_TRUE(own && childs);
  EXPECT_NE(*own, *childs);
  EXPECT_EQ(directory.Stat("full")->identity, *childs);

  const Directory parent = child.OpenParent();
  ASSERT_TRUE(parent.isOpen()) << LastSystemError();
  EXPECT_EQ(parent.identity(), own);
  EXPECT_EQ(ByName(Listing(child)).count("inner.txt"), 1u);
}

TEST_F(DirectoryTest, WorksOnEntriesRelativeToTheHandle) {
  const Directory directory = Directory::Open(dir.path());
  EXPECT_TRUE(directory.MakeSubdirectory("made"));
  EXPECT_FALSE(directory.MakeSubdirectory("made"));  // exists already
  EXPECT_EQ(directory.Stat("made")->type, EntryType::Directory);

  EXPECT_FALSE(directory.RemoveSubdirectory("full"));  // not empty
  EXPECT_TRUE(PathExists(dir.file("full")));
  EXPECT_TRUE(directory.RemoveSubdirectory("made"));
  EXPECT_FALSE(directory.Stat("made"));

  EXPECT_TRUE(directory.Unlink("plain.txt"));
  EXPECT_FALSE(PathExists(dir.file("plain.txt")));
  EXPECT_FALSE(directory.Unlink("plain.txt"));
  EXPECT_TRUE(directory.Unlink(kWideName));
  EXPECT_FALSE(PathExists(dir.file(kWideName)));
  EXPECT_FALSE(directory.Unlink(std::string("full") + '\0'));
}

TEST_F(DirectoryTest, WorkingDirectoryTakesWholePaths) {
  const Directory here = Directory::WorkingDirectory();
  ASSERT_TRUE(here.isOpen());
  EXPECT_EQ(here.Stat(dir.file("plain.txt"))->type, EntryType::File);
  EXPECT_EQ(here.Stat(dir.file("full"))->identity, Directory::Open(dir.file("full")).identity());
  EXPECT_TRUE(here.Unlink(dir.file("plain.txt")));
  EXPECT_FALSE(PathExists(dir.file("plain.txt")));
  EXPECT_TRUE(here.identity());
}

}  // namespace
}  // namespace directory_test
