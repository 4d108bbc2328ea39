// getNodesInDir on real folders: which entries each pattern lets through, in
// the order the system lists them, with the paths the iterator hands out, and
// every refusal.
#include <algorithm>
#include <filesystem>
#include <set>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "tests/fileaccess/fileaccess_fixture.h"

namespace fileaccess_test {
namespace {

using testhost::Call;
using testhost::Fn;
using testsupport::WriteWholeFile;

namespace fs = std::filesystem;

class Listing : public FileAccess {
 protected:
  // The paths next() hands out until it answers undefined; a failed call
  // fails the test.
  std::vector<std::string> Drain(const Value& iterator) {
    std::vector<std::string> paths;
    for (;;) {
      const Outcome n = Call(iterator, "next");
      EXPECT_TRUE(n.ok) << n.exception;
      if (!n.ok || !n.value.isObject()) return paths;
      paths.push_back(testhost::Get(n.value, "path").value.asString());
    }
  }
  // getNodesInDir(node, more...) drained; "<failed: ...>" when it refused.
  std::vector<std::string> List(const Value& node, const std::vector<Value>& more = {}) {
    const Outcome o = Run("getNodesInDir", node, more);
    if (!o.ok || !o.value.isObject()) return {"<failed: " + o.exception + ">"};
    return Drain(o.value);
  }
  // The entries as the system itself lists them, in its order.
  std::vector<std::string> SystemOrder(const std::string& folder) {
    std::vector<std::string> paths;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::u8path(folder))) {
      paths.push_back(folder + sep + e.path().filename().u8string());
    }
    return paths;
  }
  void MakeFolder(const std::string& path) { fs::create_directory(fs::u8path(path)); }

  const std::string sep = std::string(1, testsupport::Separator());
};

std::set<std::string> AsSet(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }

TEST_F(Listing, EachPatternLetsThroughItsNamesAndEveryFolder) {
  const std::string e = "\xC3\xA9";     // é
  const std::string bigE = "\xC3\x89";  // É
  const std::vector<std::string> files = {"a.txt",   "B.TXT",     "c.doc",         "README",
                                          ".hidden", "x.csv",     "notes.txt.bak", "datatxt",
                                          "f." + e,  "g." + bigE, "h.tx"};
  for (const std::string& f : files) WriteWholeFile(dir.file(f), "x");
  MakeFolder(dir.file("sub"));
  MakeFolder(dir.file("folder.doc"));
  const std::vector<std::string> folders = {"sub", "folder.doc"};

  struct Case {
    std::string pattern;
    std::vector<std::string> files;  // besides the two folders, which are always listed
  };
  const std::vector<Case> cases = {
      {"", files},
      {"*.*", files},
      {"*", files},
      {"*.txt", {"a.txt", "B.TXT"}},
      {"*.TXT", {"a.txt", "B.TXT"}},
      {"txt", {"a.txt", "B.TXT", "datatxt"}},
      {"*.txt;*.csv", {"a.txt", "B.TXT", "x.csv"}},
      {"*.txt;", files},
      {";*.txt", files},
      {"*.nothing;*.bak", {"notes.txt.bak"}},
      {"*.nothing", {}},
      {"*.t*t", {}},
      {"*.*x", {}},
      {"*." + e, {"f." + e}},
      {"*." + bigE, {"g." + bigE}},
      {"*hidden", {".hidden"}},
      {"*.doc", {"c.doc"}},
  };
  for (const Case& c : cases) {
    std::set<std::string> expected;
    for (const std::string& f : c.files) expected.insert(dir.file(f));
    for (const std::string& f : folders) expected.insert(dir.file(f));
    const std::vector<std::string> listed = List(Node(dir.path()), {Value(c.pattern)});
    EXPECT_EQ(AsSet(listed), expected) << "pattern \"" << c.pattern << "\"";
    EXPECT_EQ(listed.size(), expected.size()) << "pattern \"" << c.pattern << "\"";
  }
}

TEST_F(Listing, KeepsTheSystemsOrderAndNamesEveryEntryByTheNodesPath) {
  for (const char* name : {"m", "c", "x", "a", "q", "b", "z"}) WriteWholeFile(dir.file(name), "");
  MakeFolder(dir.file("k"));
  const std::vector<std::string> system = SystemOrder(dir.path());
  EXPECT_EQ(List(Node(dir.path())), system);
  EXPECT_EQ(List(Node(dir.path()), {Value("")}), system);
  // Arguments after the pattern change nothing.
  EXPECT_EQ(List(Node(dir.path()), {Value(""), Value(5), Value("*.none")}), system);

  // A node made by script is listed by its path exactly as it reads, also one
  // that a node's normal form would have shortened.
  const std::string untidy = dir.path() + sep;
  std::vector<std::string> expected;
  for (const std::string& p : system) expected.push_back(untidy + sep + p.substr(untidy.size()));
  EXPECT_EQ(List(MadeNode(untidy, true, true)), expected);
}

TEST_F(Listing, APatternReachingIntoTheFoldersPathFollowsTheSystemsRule) {
  MakeFolder(dir.file("box"));
  WriteWholeFile(dir.file("box") + sep + "x.txt", "x");
  // POSIX tests the whole path, Windows the name alone.
#if defined(_WIN32)
  const std::vector<std::string> listed = {};
#else
  const std::vector<std::string> listed = {dir.file("box") + sep + "x.txt"};
#endif
  EXPECT_EQ(List(Node(dir.file("box")), {Value("box" + sep + "x.txt")}), listed);
  EXPECT_EQ(List(Node(dir.file("box")), {Value("*" + sep + "x.txt")}), listed);
  EXPECT_EQ(List(Node(dir.file("box")), {Value("x.txt")}),
            std::vector<std::string>{dir.file("box") + sep + "x.txt"});
}

// A root is listed by the paths of its own entries: a separator doubled at
// the front would name a network share on Windows, and "C:" alone names the
// drive's working directory, not its root.
TEST_F(Listing, ARootListsItsOwnEntries) {
  struct Case {
    std::string node;    // as openNode is given it
    std::string folder;  // the same folder as the system names it
    std::string prefix;  // what each listed path starts with
  };
#if defined(_WIN32)
  const std::string drive = fs::current_path().u8string().substr(0, 2);
  const std::vector<Case> cases = {
      {"\\", "\\", "\\"},
      {drive, drive + "\\", drive + "\\"},
      {drive + "\\", drive + "\\", drive + "\\"},
  };
#else
  const std::vector<Case> cases = {{"/", "/", "/"}};
#endif
  for (const Case& c : cases) {
    std::set<std::string> expected;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::u8path(c.folder))) {
      expected.insert(c.prefix + e.path().filename().u8string());
    }
    EXPECT_EQ(AsSet(List(Node(c.node))), expected) << c.node;
  }
}

TEST_F(Listing, AnEmptyFolderGivesAnIteratorThatEndsAtOnce) {
  MakeFolder(dir.file("empty"));
  const Outcome o = Run("getNodesInDir", Node(dir.file("empty")));
  ASSERT_TRUE(o.ok && o.value.isObject()) << o.exception;
  for (int call = 0; call < 3; ++call) {
    const Outcome n = Call(o.value, "next");
    EXPECT_TRUE(n.ok && n.value.isVoid());
  }
}

TEST_F(Listing, TheListIsTakenWhenTheCallIsMade) {
  WriteWholeFile(dir.file("early"), "x");
  const Outcome o = Run("getNodesInDir", Node(dir.path()));
  ASSERT_TRUE(o.ok && o.value.isObject()) << o.exception;
  std::remove(dir.file("early").c_str());
  WriteWholeFile(dir.file("late"), "x");
  const Outcome first = Call(o.value, "next");
  ASSERT_TRUE(first.ok && first.value.isObject());
  EXPECT_EQ(testhost::Get(first.value, "path").value.asString(), dir.file("early"));
  EXPECT_FALSE(testhost::Get(first.value, "exists").value.asBool());
  EXPECT_TRUE(Call(o.value, "next").value.isVoid());
}

TEST_F(Listing, RefusesWhatIsNoListableFolder) {
  WriteWholeFile(dir.file("file.txt"), "x");
#if defined(_WIN32)
  const std::string unlistable = "getNodesInDir: Can not list files in node %s";
#else
  const std::string unlistable = "getNodesInDir: Node %s is not directory";
#endif
  const std::string withNul = dir.path() + std::string(1, '\0');
  struct Case {
    const char* label;
    std::vector<Value> args;
    std::string message;
  };
  const Case cases[] = {
      {"no argument", {}, "getNodesInDir: Expecting node object as argument"},
      {"a path", {Value(dir.path())}, "getNodesInDir: Expecting node object as argument"},
      {"an object without exists",
       {hostObject({{"path", Value(dir.path())}, {"isDir", true}})},
       "getNodesInDir: Expecting node object as argument"},
      {"a number as pattern",
       {Node(dir.path()), Value(5)},
       "getNodesInDir: argument 2 must be string"},
      {"null as pattern",
       {Node(dir.path()), Value::Null()},
       "getNodesInDir: argument 2 must be string"},
      {"undefined as pattern",
       {Node(dir.path()), Value()},
       "getNodesInDir: argument 2 must be string"},
      {"a missing path",
       {Node(dir.file("missing"))},
       Filled("getNodesInDir: Node %s does not exists", dir.file("missing"))},
      {"a file",
       {Node(dir.file("file.txt"))},
       Filled("getNodesInDir: Node %s is not directory", dir.file("file.txt"))},
      {"a file that claims to be a folder",
       {MadeNode(dir.file("file.txt"), true, true)},
       Filled(unlistable, dir.file("file.txt"))},
      {"a missing folder that claims to be there",
       {MadeNode(dir.file("gone"), true, true)},
       Filled(unlistable, dir.file("gone"))},
      {"a path with a NUL", {MadeNode(withNul, true, true)}, Filled(unlistable, dir.path())},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Refused(Call(root, "getNodesInDir", c.args), c.message)) << c.label;
  }
}

TEST_F(Listing, ReportsAnIteratorTheBrowserWouldNotMake) {
  const Value node = Node(dir.path());
  host().failNth(Fn::createobject, 1);
  EXPECT_TRUE(Refused(Run("getNodesInDir", node), "getNodesInDir: Can not create node iterator"));
}

#if !defined(_WIN32)
TEST_F(Listing, AListedNodeNamesItsEntryByteForByte) {
  // Here a backslash is part of a name, not a separator: read as one, the
  // node of "a\b" would name the file b in the folder a, and what script does
  // to the entry it listed (a removal) would land on that other file.
  MakeFolder(dir.file("a"));
  WriteWholeFile(dir.file("a/b"), "another file");
  WriteWholeFile(dir.file("a\\b"), "the entry");
  const Outcome listing = Run("getNodesInDir", Node(dir.path()), {Value("")});
  ASSERT_TRUE(listing.ok && listing.value.isObject()) << listing.exception;
  std::set<std::string> paths;
  for (Outcome n = Call(listing.value, "next"); n.ok && n.value.isObject();
       n = Call(listing.value, "next")) {
    const std::string path = testhost::Get(n.value, "path").value.asString();
    paths.insert(path);
    if (path == dir.file("a")) continue;
    EXPECT_EQ(testhost::Get(n.value, "leafName").value.asString(), "a\\b");
    const Outcome removed = Call(n.value, "remove");
    EXPECT_TRUE(removed.ok) << removed.exception;
  }
  EXPECT_EQ(paths, (std::set<std::string>{dir.file("a"), dir.file("a\\b")}));
  EXPECT_FALSE(testsupport::PathExists(dir.file("a\\b")));
  EXPECT_EQ(testsupport::ReadWholeFile(dir.file("a/b")), "another file");
}

TEST_F(Listing, LinksAndSpecialFilesCountByWhatTheyName) {
  MakeFolder(dir.file("folder"));
  WriteWholeFile(dir.file("file.txt"), "x");
  ASSERT_EQ(symlink("folder", dir.file("to-folder").c_str()), 0);
  ASSERT_EQ(symlink("file.txt", dir.file("to-file").c_str()), 0);
  ASSERT_EQ(symlink("nothing", dir.file("dangling.txt").c_str()), 0);
  ASSERT_EQ(symlink("nothing", dir.file("dangling").c_str()), 0);
  ASSERT_EQ(symlink("loop", dir.file("loop").c_str()), 0);
  ASSERT_EQ(mkfifo(dir.file("pipe.txt").c_str(), 0600), 0);
  struct Case {
    const char* pattern;
    std::set<std::string> names;
  };
  const Case cases[] = {
      {"*.none", {"folder", "to-folder"}},
      {"*.txt", {"folder", "to-folder", "file.txt", "dangling.txt", "pipe.txt"}},
      {"*file;*loop", {"folder", "to-folder", "to-file", "loop"}},
      {"",
       {"folder", "to-folder", "file.txt", "to-file", "dangling.txt", "dangling", "loop",
        "pipe.txt"}},
  };
  for (const Case& c : cases) {
    std::set<std::string> expected;
    for (const std::string& name : c.names) expected.insert(dir.file(name));
    EXPECT_EQ(AsSet(List(Node(dir.path()), {Value(c.pattern)})), expected) << c.pattern;
  }
  // A link to a folder is listed like the folder.
  EXPECT_EQ(AsSet(List(Node(dir.file("to-folder")))), std::set<std::string>{});
  WriteWholeFile(dir.file("folder/inside"), "x");
  EXPECT_EQ(List(Node(dir.file("to-folder"))),
            std::vector<std::string>{dir.file("to-folder/inside")});
}
#endif

}  // namespace
}  // namespace fileaccess_test
