// The directory handles: listings with their types, work on entries relative
// to a handle, links read and made, a handle that keeps meaning its own
// directory when the name it was opened by changes, and the system's own
// reason for each call that fails.
#include "tests/platform/directory_fixture.h"

#if defined(_WIN32)
#include <windows.h>
#endif

#include <cerrno>

#include "platform/file_copy.h"

namespace directory_test {
namespace {

// The codes each system gives for one kind of failure.
#if defined(_WIN32)
const std::vector<int> kMissing = {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND};
const std::vector<int> kMissingFolder = {ERROR_PATH_NOT_FOUND};
const std::vector<int> kNoDirectory = {ERROR_DIRECTORY};
const std::vector<int> kWithNul = {ERROR_INVALID_NAME};
const std::vector<int> kNotEmpty = {ERROR_DIR_NOT_EMPTY};
const std::vector<int> kNoLink = {ERROR_NOT_A_REPARSE_POINT};
const std::vector<int> kRefusedFile = {ERROR_INVALID_PARAMETER};
// Windows opens no directory as a file to read.
const std::vector<int> kDirectoryRead = {ERROR_ACCESS_DENIED};
#else
const std::vector<int> kMissing = {ENOENT};
const std::vector<int> kMissingFolder = {ENOENT};
const std::vector<int> kNoDirectory = {ENOTDIR};
const std::vector<int> kWithNul = {ENOENT};
const std::vector<int> kNotEmpty = {ENOTEMPTY, EEXIST};
const std::vector<int> kNoLink = {EINVAL};
const std::vector<int> kRefusedFile = {EINVAL};
const std::vector<int> kDirectoryRead = {EINVAL};
#endif

TEST_F(DirectoryTest, ListsEveryEntryOnceInTheSystemsOrderWithoutDots) {
  const Result<Directory> directory = Directory::Open(dir.path());
  ASSERT_TRUE(directory) << directory.error().message();
  const std::vector<DirectoryEntry> entries = Listing(*directory);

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
    const Result<EntryStatus> status = directory->Stat(entry.name);
    ASSERT_TRUE(status) << entry.name;
    EXPECT_EQ(status->type, want.at(entry.name)) << entry.name;
  }
}

TEST_F(DirectoryTest, ListingStartsAfreshEachTime) {
  const Result<Directory> directory = Directory::Open(dir.path());
  ASSERT_TRUE(directory);
  const std::vector<DirectoryEntry> first = Listing(*directory);
  WriteWholeFile(dir.file("later.txt"), "later");
  const std::vector<DirectoryEntry> second = Listing(*directory);
  EXPECT_EQ(second.size(), first.size() + 1);
  EXPECT_EQ(ByName(second).count("later.txt"), 1u);
}

// Only a directory opens; anything else tells why, with either rule for a
// final link.
TEST_F(DirectoryTest, OpensOnlyDirectoriesAndTellsWhyNot) {
  struct Case {
    std::string path;
    const std::vector<int>* refused;  // null: it opens
  };
  const Case cases[] = {
      {dir.path(), nullptr},
      {dir.file("empty"), nullptr},
      {dir.file("plain.txt"), &kNoDirectory},
      {dir.file("missing"), &kMissing},
      {testsupport::In(dir.file("missing"), "deeper"), &kMissingFolder},
      {dir.path() + std::string(1, '\0') + "x", &kWithNul},
  };
  for (const Case& c : cases) {
    for (const Directory::FinalLink rule :
         {Directory::FinalLink::Refuse, Directory::FinalLink::Follow}) {
      const Result<Directory> opened = Directory::Open(c.path, rule);
      EXPECT_EQ(bool(opened), c.refused == nullptr) << c.path;
      if (opened) {
        EXPECT_TRUE(opened->isOpen()) << c.path;
        EXPECT_EQ(opened.error(), std::error_code()) << c.path;
      } else if (c.refused) {
        EXPECT_TRUE(IsOneOf(opened.error(), *c.refused)) << c.path;
      }
    }
  }
  const Result<Directory> directory = Directory::Open(dir.path());
  ASSERT_TRUE(directory);
  EXPECT_TRUE(directory->OpenChild("full"));
  EXPECT_TRUE(IsOneOf(directory->OpenChild("plain.txt").error(), kNoDirectory));
  EXPECT_TRUE(IsOneOf(directory->OpenChild("missing").error(), kMissing));
}

TEST_F(DirectoryTest, ChildAndParentKnowEachOther) {
  const Result<Directory> directory = Directory::Open(dir.path());
  ASSERT_TRUE(directory);
  const Result<Directory> child = directory->OpenChild("full");
  ASSERT_TRUE(child);
  const Result<FileIdentity> own = directory->identity();
  const Result<FileIdentity> childs = child->identity();
  ASSERT_TRUE(own && childs);
  EXPECT_NE(*own, *childs);
  EXPECT_EQ(directory->Stat("full")->identity, *childs);

  const Result<Directory> parent = child->OpenParent();
  ASSERT_TRUE(parent) << parent.error().message();
  EXPECT_EQ(*parent->identity(), *own);
  EXPECT_EQ(ByName(Listing(*child)).count("inner.txt"), 1u);

  // Had again by its identity: the right one opens, any other is missing.
  const Result<Directory> expected = child->OpenParent(*own);
  ASSERT_TRUE(expected) << expected.error().message();
  EXPECT_EQ(*expected->identity(), *own);
  EXPECT_TRUE(IsOneOf(child->OpenParent(*childs).error(), kMissingFolder));
}

TEST_F(DirectoryTest, WorksOnEntriesRelativeToTheHandle) {
  const Result<Directory> opened = Directory::Open(dir.path());
  ASSERT_TRUE(opened);
  const Directory& directory = *opened;
  EXPECT_EQ(directory.MakeSubdirectory("made"), std::error_code());
  EXPECT_TRUE(NameIsTaken(directory.MakeSubdirectory("made")));
  EXPECT_EQ(directory.Stat("made")->type, EntryType::Directory);

  EXPECT_TRUE(IsOneOf(directory.RemoveSubdirectory("full"), kNotEmpty));
  EXPECT_TRUE(PathExists(dir.file("full")));
  EXPECT_EQ(directory.RemoveSubdirectory("made"), std::error_code());
  EXPECT_TRUE(IsOneOf(directory.Stat("made").error(), kMissing));

  EXPECT_EQ(directory.Unlink("plain.txt"), std::error_code());
  EXPECT_FALSE(PathExists(dir.file("plain.txt")));
  EXPECT_TRUE(IsOneOf(directory.Unlink("plain.txt"), kMissing));
  EXPECT_EQ(directory.Unlink(kWideName), std::error_code());
  EXPECT_FALSE(PathExists(dir.file(kWideName)));
  EXPECT_TRUE(IsOneOf(directory.Unlink(std::string("full") + '\0'), kWithNul));
}

// Every call that fails hands back its own reason, whatever another call
// left behind since.
TEST_F(DirectoryTest, EachFailedCallTellsItsOwnReason) {
  const Result<Directory> opened = Directory::Open(dir.path());
  ASSERT_TRUE(opened);
  const Directory& directory = *opened;
  const Result<Directory> full = directory.OpenChild("full");
  ASSERT_TRUE(full);
  struct Case {
    const char* call;
    std::error_code error;
    const std::vector<int>& codes;
  };
  const Case cases[] = {
      {"Stat missing", directory.Stat("missing").error(), kMissing},
      {"ReadSymbolicLink of a file", directory.ReadSymbolicLink("plain.txt").error(), kNoLink},
      {"ReadSymbolicLink missing", directory.ReadSymbolicLink("missing").error(), kMissing},
      {"Rename missing", directory.Rename("missing", *full, "moved"), kMissing},
      {"RemoveSubdirectory missing", directory.RemoveSubdirectory("missing"), kMissing},
      {"MakeChild with NUL", directory.MakeChild(std::string("new") + '\0').error(), kWithNul},
      {"MakeSymbolicLink with NUL", directory.MakeSymbolicLink("link", std::string(1, '\0'), false),
       kWithNul},
  };
  for (const Case& c : cases) EXPECT_TRUE(IsOneOf(c.error, c.codes)) << c.call;
  EXPECT_EQ(directory.Rename("plain.txt", *full, "moved.txt"), std::error_code());
  EXPECT_EQ(ReadWholeFile(testsupport::In(dir.file("full"), "moved.txt")), "plain");
}

// A name that is taken fails MakeChild with an error that NameIsTaken
// accepts, whatever holds the name; other reasons it does not accept.
TEST_F(DirectoryTest, MakeChildTellsThatANameIsTaken) {
  const Result<Directory> directory = Directory::Open(dir.path());
  ASSERT_TRUE(directory);
  for (const char* taken : {"empty", "full", "plain.txt"}) {
    const Result<Directory> made = directory->MakeChild(taken);
    ASSERT_FALSE(made) << taken;
    EXPECT_TRUE(NameIsTaken(made.error())) << taken << ": " << made.error().message();
  }
  const Result<Directory> made = directory->MakeChild("new");
  ASSERT_TRUE(made) << made.error().message();
  EXPECT_EQ(*made->identity(), directory->Stat("new")->identity);
  EXPECT_FALSE(NameIsTaken(directory->Stat("missing").error()));
  EXPECT_FALSE(NameIsTaken(std::error_code()));
}

TEST_F(DirectoryTest, WorkingDirectoryTakesWholePaths) {
  const Directory here = Directory::WorkingDirectory();
  ASSERT_TRUE(here.isOpen());
  EXPECT_EQ(here.Stat(dir.file("plain.txt"))->type, EntryType::File);
  EXPECT_EQ(here.Stat(dir.file("full"))->identity, *Directory::Open(dir.file("full"))->identity());
  EXPECT_EQ(here.Unlink(dir.file("plain.txt")), std::error_code());
  EXPECT_FALSE(PathExists(dir.file("plain.txt")));
  EXPECT_TRUE(here.identity());
}

// The file calls of a copy: each open that fails says why, a name taken is
// told as NameIsTaken tells it, and a target that is the source's own file
// is refused before it is cut.
TEST_F(DirectoryTest, FileCopyCallsTellWhyTheyFail) {
  const Result<Directory> opened = Directory::Open(dir.path());
  ASSERT_TRUE(opened);
  const Directory& directory = *opened;
  std::uint64_t size = 0;
  EXPECT_TRUE(IsOneOf(OpenRegularForReading(directory, "missing", false, &size).error(), kMissing));
  EXPECT_TRUE(IsOneOf(OpenRegularForReading(directory, "missing", true, &size).error(), kMissing));
  EXPECT_TRUE(
      IsOneOf(OpenRegularForReading(directory, "empty", false, &size).error(), kDirectoryRead));
  EXPECT_TRUE(NameIsTaken(CreateNewFile(directory, "plain.txt").error()));
  EXPECT_EQ(ReadWholeFile(dir.file("plain.txt")), "plain");

  Result<FileHandle> source = OpenRegularForReading(directory, "plain.txt", false, &size);
  ASSERT_TRUE(source) << source.error().message();
  EXPECT_EQ(size, 5u);
  bool created = true;
  EXPECT_TRUE(
      IsOneOf(OpenForWriting(dir.file("plain.txt"), *source, &created).error(), kRefusedFile));
  EXPECT_FALSE(created);
  EXPECT_EQ(ReadWholeFile(dir.file("plain.txt")), "plain");

  Result<FileHandle> target = CreateNewFile(directory, "copy.txt");
  ASSERT_TRUE(target) << target.error().message();
  ByteCopier copier;
  const ByteCopy copy = copier.Copy(*source, *target, size, nullptr);
  EXPECT_EQ(copy.end, ByteCopy::End::Complete);
  EXPECT_EQ(copy.error, std::error_code());
  EXPECT_EQ(target->Close(), std::error_code());
  EXPECT_EQ(ReadWholeFile(dir.file("copy.txt")), "plain");
}

}  // namespace
}  // namespace directory_test
