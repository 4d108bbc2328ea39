// The removal's own parts, linked directly: the type of an entry that the
// listing left untyped, and rmdir_r's answer.
#include "nodes/node_removal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::PathExists;
using testsupport::TempDir;
using testsupport::WriteWholeFile;

TEST(KnownType, AnUntypedEntryIsAskedAndATypedOneIsTaken) {
  TempDir dir;
  fs::create_directory(fs::u8path(dir.file("sub")));
  WriteWholeFile(dir.file("file"), "file");
  const Directory directory = Directory::Open(dir.path());
  ASSERT_TRUE(directory.isOpen());
  struct Case {
    DirectoryEntry entry;
    EntryType known;
  };
  const Case cases[] = {
      // An untyped folder taken for a file would be unlinked (which fails)
      // instead of emptied.
      {{"sub", EntryType::Unknown}, EntryType::Directory},
      {{"file", EntryType::Unknown}, EntryType::File},
      {{"gone", EntryType::Unknown}, EntryType::File},
      {{"sub", EntryType::File}, EntryType::File},
      {{"file", EntryType::Link}, EntryType::Link},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KnownType(directory, c.entry), c.known) << c.entry.name;
  }
}

TEST(RemoveTree, AnswersWhetherTheFolderIsGone) {
  TempDir dir;
  fs::create_directories(fs::u8path(dir.file("tree") + testsupport::Separator() + "sub"));
  WriteWholeFile(dir.file("file"), "file");
  EXPECT_TRUE(rmdir_r(dir.file("tree")));
  EXPECT_FALSE(PathExists(dir.file("tree")));
  EXPECT_FALSE(rmdir_r(dir.file("tree")));
  EXPECT_FALSE(rmdir_r(dir.file("file")));
  EXPECT_TRUE(PathExists(dir.file("file")));
}

}  // namespace
