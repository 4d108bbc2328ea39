// Which entries a listing keeps and the paths it gives them, in both
// systems' styles, with a stand-in for the directory test.
#include "fileaccess/listed_paths.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/path_style.h"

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
  return ListedPaths(directory, kEntries, split_pattern(pattern), separator, style,
                     [asked](const DirectoryEntry& entry) {
                       if (asked) asked->push_back(entry.name);
                       return kDirectories.count(entry.name) > 0;
                     });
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

}  // namespace
