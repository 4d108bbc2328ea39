// Which entries a listing keeps and the paths it gives them, in both
// systems' styles, with a stand-in for the directory test.
#include "fileaccess/listed_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/path_style.h"
#include "tests/support/test_support.h"

namespace {

using Paths = std::vector<std::string>;

const std::vector<DirectoryEntry> kEntries = {
    {"b.txt", EntryType::File}, {"sub", EntryType::Directory},    {"a.doc", EntryType::File},
    {"link", EntryType::Link},  {"gone.doc", EntryType::Unknown}, {"c.TXT", EntryType::File},
};

// Directories by name, as a stat would find them; "gone.doc" vanished before
// its stat, which then fails.
const std::set<std::string> kDirectories = {"sub", "link"};

Paths List(const std::string& directory, const std::string& pattern, char separator,
           const ListingStyle& style, std::vector<std::string>* asked = nullptr) {
  const NamePattern split = split_pattern(pattern);
  ListedPaths listed(directory, split, separator, style);
  for (const DirectoryEntry& entry : kEntries) {
    listed.add(entry.name, entry.type, [asked, &entry](const DirectoryEntry& tested) {
      // The entry the test gets is the one the listing met, name and type.
      EXPECT_EQ(tested.name, entry.name);
      EXPECT_EQ(tested.type, entry.type);
      if (asked) asked->push_back(tested.name);
      return kDirectories.count(tested.name) > 0;
    });
  }
  return listed.take();
}

TEST(ListedPaths, KeepsFoldersAndWhatThePatternLetsThroughInListingOrder) {
  struct Case {
    const char* pattern;
    Paths paths;
  };
  const Case cases[] = {
      {"", {"/d/b.txt", "/d/sub", "/d/a.doc", "/d/link", "/d/gone.doc", "/d/c.TXT"}},
      {"*.txt", {"/d/b.txt", "/d/sub", "/d/link", "/d/c.TXT"}},
      // What vanished mid-listing is no folder: the pattern decides.
      {"*.doc", {"/d/sub", "/d/a.doc", "/d/link", "/d/gone.doc"}},
      {"*.none", {"/d/sub", "/d/link"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(List("/d", c.pattern, '/', kPosixListingStyle), c.paths) << c.pattern;
  }
}

TEST(ListedPaths, JoinsTheDirectorysPathAsGiven) {
  EXPECT_EQ(List("/d/", "*.none", '/', kPosixListingStyle), (Paths{"/d//sub", "/d//link"}));
  EXPECT_EQ(List("C:\\d", "*.none", '\\', kWindowsListingStyle),
            (Paths{"C:\\d\\sub", "C:\\d\\link"}));
  EXPECT_EQ(List("", "*.none", '/', kPosixListingStyle), (Paths{"/sub", "/link"}));
  // A root already ends in its separator.
  EXPECT_EQ(List("/", "*.none", '/', kPosixListingStyle), (Paths{"/sub", "/link"}));
  EXPECT_EQ(List("\\", "*.none", '\\', kWindowsListingStyle), (Paths{"\\sub", "\\link"}));
}

TEST(ListedPaths, PosixTestsTheWholePathAndWindowsTheNameAlone) {
  // An alternative that reaches past the name into the folder's path.
  EXPECT_EQ(List("/d", "d/b.txt", '/', kPosixListingStyle),
            (Paths{"/d/b.txt", "/d/sub", "/d/link"}));
  EXPECT_EQ(List("C:\\d", "d\\b.txt", '\\', kWindowsListingStyle),
            (Paths{"C:\\d\\sub", "C:\\d\\link"}));
  EXPECT_EQ(List("C:\\d", "b.txt", '\\', kWindowsListingStyle),
            (Paths{"C:\\d\\b.txt", "C:\\d\\sub", "C:\\d\\link"}));
}

TEST(ListedPaths, AsksTheDirectoryTestOnlyForWhatThePatternRefuses) {
  std::vector<std::string> asked;
  List("/d", "*.txt", '/', kPosixListingStyle, &asked);
  EXPECT_EQ(asked, (std::vector<std::string>{"sub", "a.doc", "link", "gone.doc"}));
  asked.clear();
  List("/d", "", '/', kPosixListingStyle, &asked);
  EXPECT_EQ(asked, std::vector<std::string>{});
}

// The system's side: an entry the listing typed is answered from that type
// where it tells, by a stat that follows links where it does not.
TEST(ListedPaths, TheDirectoryTellsWhichEntriesAreFolders) {
  const testsupport::TempDir dir;
  std::filesystem::create_directory(std::filesystem::u8path(dir.file("sub")));
  testsupport::WriteWholeFile(dir.file("file"), "x");
  const Result<Directory> opened = Directory::Open(dir.path(), Directory::FinalLink::Follow);
  ASSERT_TRUE(opened) << opened.error().message();
  const Directory& directory = *opened;
  struct Case {
    DirectoryEntry entry;
    bool folder;
  };
  std::vector<Case> cases = {
      {{"sub", EntryType::Directory}, true},
      {{"file", EntryType::File}, false},
      // A vanished entry is no folder.
      {{"gone", EntryType::Link}, false},
      {{"gone", EntryType::Unknown}, false},
  };
#if defined(_WIN32)
  // Windows takes the search's attribute, which a directory link carries.
  cases.push_back({{"any", EntryType::DirectoryLink}, true});
  cases.push_back({{"sub", EntryType::Link}, false});
#else
  // POSIX asks the system when the listing gave no type or a link.
  cases.push_back({{"sub", EntryType::Unknown}, true});
  cases.push_back({{"file", EntryType::Unknown}, false});
  cases.push_back({{"sub", EntryType::Link}, true});
  cases.push_back({{"file", EntryType::Link}, false});
#endif
  for (const Case& c : cases) {
    EXPECT_EQ(directory.ListedAsDirectory(c.entry), c.folder)
        << c.entry.name << " typed " << static_cast<int>(c.entry.type);
  }
}

}  // namespace
