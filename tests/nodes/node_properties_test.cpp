// A node's properties as script reads them: the four file-system tests
// against real files, the parent chain, and the failures the browser can
// cause.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/nodes/node_scenario.h"

namespace nodes_test {
namespace {

namespace fs = std::filesystem;
using testhost::Fn;
using testsupport::PathExists;
using testsupport::WriteWholeFile;

#if defined(_WIN32)
// An ordinary constant, so expectations can use it in expressions; the preprocessor is needed just
// where the cases themselves differ by system.
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// Wine lets its Linux superuser append to a read-only file, where Windows
// itself refuses; the Windows build asks the system, so it answers the same.
bool SystemRefusesAppendToReadOnlyFile(const testsupport::TempDir& dir) {
  // The probe sits in the test's own folder, so the answer holds for the file system that the
  // tested files live on.
  const std::string probe = dir.file("read-only-probe");
  WriteWholeFile(probe, "");
  fs::permissions(fs::u8path(probe), fs::perms::owner_read);
  // The temporary stream converts to false when the open failed. It is closed by the end of this
  // statement, before the permissions change back and the file is removed.
  const bool refused = !std::ofstream(fs::u8path(probe), std::ios::app);
  // Write permission comes back first because Windows can refuse to delete a read-only file.
  fs::permissions(fs::u8path(probe), fs::perms::owner_all);
  fs::remove(fs::u8path(probe));
  return refused;
}

// Rows fill this by position, so the order of the fields matters: {true, false, true, false} means
// a writable file that cannot be read.
struct Expected {
  bool exists, isDir, isWritable, isReadable;
};

// GoogleTest uses this to print both sides of a failed comparison in words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Expected& e) {
  return out << "exists " << e.exists << ", isDir " << e.isDir << ", isWritable " << e.isWritable
             << ", isReadable " << e.isReadable;
}

bool operator==(const Expected& a, const Expected& b) {
  return a.exists == b.exists && a.isDir == b.isDir && a.isWritable == b.isWritable &&
         a.isReadable == b.isReadable;
}

class NodeProperties : public NodeScenario {
 protected:
  // isWritable goes last: on a missing path it creates the file.
  Expected Tests(const Value& node) {
    Expected e{};
    e.exists = Test(node, "exists");
    e.isDir = Test(node, "isDir");
    // Asked before isWritable although the struct lists it after. For a missing "fresh.txt" the
    // answer here is false; asked later, it would find the newly created file and answer true.
    e.isReadable = Test(node, "isReadable");
    e.isWritable = Test(node, "isWritable");
    return e;
  }
  // The content is written before the permissions are set, because a file that is already
  // read-only could refuse the write.
  void MakeFile(const std::string& name, fs::perms perms) {
    WriteWholeFile(dir.file(name), "x");
    fs::permissions(fs::u8path(dir.file(name)), perms);
  }
};

TEST_F(NodeProperties, TestsAnswerFromTheFileSystem) {
  fs::create_directory(fs::u8path(dir.file("folder")));
  MakeFile("plain", fs::perms::owner_read | fs::perms::owner_write);
  MakeFile("readonly", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  MakeFile("\xc3\xa9t\xc3\xa9-\xe6\x97\xa5.txt", fs::perms::owner_read | fs::perms::owner_write);

  struct Case {
    std::string name;
    Expected expected;
  };
  // A directory cannot be opened as a file on Windows, so it is neither
  // readable nor writable there; POSIX reads the owner bits of any mode.
  // POSIX judges by the owner bit alone, even for the superuser.
  const bool readOnlyWritable = kWindows && !SystemRefusesAppendToReadOnlyFile(dir);
  // "folder/" must answer like "folder", since its trailing separator is dropped.
  // "no-such-folder/x" is not writable because a file cannot be created in a folder that does not
  // exist.
  std::vector<Case> cases = {
      {"plain", {true, false, true, true}},
      {"readonly", {true, false, readOnlyWritable, true}},
      {"\xc3\xa9t\xc3\xa9-\xe6\x97\xa5.txt", {true, false, true, true}},
      {"folder", {true, true, !kWindows, !kWindows}},
      {"folder/", {true, true, !kWindows, !kWindows}},
      {"no-such-folder/x", {false, false, false, false}},
  };
#if defined(_WIN32)
  cases.push_back({"pla*", {true, false, false, false}});  // a search pattern matches "plain"
#else
  // Write permission without read permission keeps the two answers apart: isWritable must be true
  // and isReadable false, even when the superuser runs the test.
  MakeFile("writeonly", fs::perms::owner_write);
  fs::create_directory_symlink("folder", dir.file("folder-link"));
  // The link itself is there, but exists follows it to a missing target. The target's folder is
  // missing as well, so asking isWritable cannot create a file through the link.
  fs::create_symlink("no-such-folder/x", dir.file("dangling"));
  cases.push_back({"writeonly", {true, false, true, false}});
  cases.push_back({"folder-link", {true, true, true, true}});
  cases.push_back({"dangling", {false, false, false, false}});
#endif
  for (const Case& c : cases) {
    const Value node = Node(dir.file(c.name));
    EXPECT_EQ(Tests(node), c.expected) << c.name;
  }
  EXPECT_FALSE(PathExists(dir.file("no-such-folder"))) << "a test made a folder";
}

TEST_F(NodeProperties, AskingWhetherAMissingFileIsWritableCreatesIt) {
  // The second name holds bytes beyond ASCII, so creating the file is also checked for a UTF-8
  // path.
  const std::vector<std::string> names = {"fresh.txt", "\xe6\x96\xb0\xe3\x81\x97\xe3\x81\x84.txt"};
  for (const std::string& name : names) {
    const Value node = Node(dir.file(name));
    // The first round finds nothing, then creates the file in its last question, which is why just
    // isWritable is true. The second round below uses the same node and sees the file, so exists
    // and isReadable turn true without a new node.
    EXPECT_EQ(Tests(node), (Expected{false, false, true, false})) << name;
    ASSERT_TRUE(PathExists(dir.file(name))) << name;
    EXPECT_EQ(testsupport::ReadWholeFile(dir.file(name)), "") << name;
    EXPECT_EQ(Tests(node), (Expected{true, false, true, true})) << name;
  }
}

// A path holding a NUL names no file: the node keeps every byte, and nothing
// acts on the part before the NUL even where that part exists.
TEST_F(NodeProperties, PathWithNulNamesNothing) {
  fs::create_directory(fs::u8path(dir.file("folder")));
  WriteWholeFile(dir.file("plain"), "x");
  // Explicit lengths keep the NUL and what follows it. "plain" and "folder" exist, so a path cut
  // at the NUL would answer true for them; "made" does not exist, so a cut path would leave a new
  // file behind.
  const std::string names[] = {std::string("plain\0", 6), std::string("folder\0x", 8),
                               std::string("made\0.txt", 9), std::string("made\0/x", 7)};
  for (const std::string& name : names) {
    const Value node = Node(dir.file(name));
    EXPECT_EQ(Tests(node), (Expected{false, false, false, false})) << name.c_str();
  }
  EXPECT_FALSE(PathExists(dir.file("made"))) << "isWritable created the part before the NUL";

  // Everything after the NUL is still part of the node: its leaf name and
  // its parent come from the whole path.
  const Value node = Node(dir.file(std::string("folder\0", 7) + testsupport::Separator() + "x"));
  EXPECT_EQ(Text(node, "leafName"), "x");
  const Value parent = Parent(node);
  EXPECT_EQ(Text(parent, "leafName"), std::string("folder\0", 7));  // every byte, as held
  EXPECT_EQ(Text(node, "path"),
            dir.file(std::string("folder\0", 7) + testsupport::Separator() + "x"));
  EXPECT_FALSE(Test(parent, "isDir")) << "the parent acted on the folder before the NUL";
}

TEST_F(NodeProperties, PathAndLeafNameAreTheNormalForm) {
  const std::string sep(1, testsupport::Separator());
  // Both kinds of separator are mixed on purpose: on either system one of them has to be
  // converted.
  const Value node = Node(dir.path() + "/sub\\doc.txt");
  EXPECT_EQ(Text(node, "path"), dir.path() + sep + "sub" + sep + "doc.txt");
  EXPECT_EQ(Text(node, "leafName"), "doc.txt");

  // Of the two trailing separators one is dropped, so the path still ends in a separator and
  // nothing follows it as a leaf name.
  const Value twice = Node(dir.path() + sep + "sub" + sep + sep);
  EXPECT_EQ(Text(twice, "path"), dir.path() + sep + "sub" + sep);
  EXPECT_EQ(Text(twice, "leafName"), "");
}

TEST_F(NodeProperties, ParentChainClimbsToTheFolderBelowTheRoot) {
  const std::string sep(1, testsupport::Separator());
  fs::create_directories(fs::u8path(dir.path()) / "a" / "b");
  // "c.txt" is not created: path and parent are worked out from the text, and just the folders
  // above it must exist for the isDir checks.
  Value node = Node(dir.path() + sep + "a" + sep + "b" + sep + "c.txt");
  std::vector<std::string> chain = {Text(node, "path")};
  // The bound keeps a chain that fails to settle from looping forever.
  for (int steps = 0; steps < 64; ++steps) {
    Value parent = Parent(node);
    const std::string path = Text(parent, "path");
    // A parent with the same path is the fixed point, the normal way out of the loop.
    if (path == chain.back()) break;
    const std::string::size_type cut = chain.back().rfind(sep);
    EXPECT_EQ(path, chain.back().substr(0, cut)) << "one component at a time";
    EXPECT_EQ(Text(parent, "leafName"), path.substr(path.rfind(sep) + 1));
    EXPECT_TRUE(Test(parent, "isDir")) << path;
    chain.push_back(path);
    node = parent;
  }
  // The entries are c.txt, b, a and then the test's folder, so index 3 needs at least four; the
  // assertion guards that access.
  ASSERT_GE(chain.size(), 4u);
  EXPECT_EQ(chain[3], dir.path());
  // The chain ends at a folder directly in the root, never at the root.
  const std::string& last = chain.back();
  // The position of the root's own separator: 0 in "/tmp", 2 in "C:\Users". If the last separator
  // is at the same place, the path has one component below the root, and the size check shows that
  // this component is not empty.
  const std::string::size_type inRoot = kWindows ? last.find(sep) : 0;
  EXPECT_EQ(last.rfind(sep), inRoot) << last;
  EXPECT_GT(last.size(), inRoot + 1) << last;
}

TEST_F(NodeProperties, ParentOfARelativeNodeLiesInTheWorkingDirectory) {
  ScopedWorkingDirectory inside(dir.path());
  const std::string sep(1, testsupport::Separator());
  // "sub/doc.txt" holds a separator and stays relative, but its parent "sub" is a bare name and is
  // joined to the working directory when it becomes a node.
  const Value parent = Parent(Node("sub/doc.txt"));
  // Compared with what the system reports, not with dir.path(), as the two may spell the same
  // folder differently, for example through a link.
  EXPECT_EQ(Text(parent, "path"), WorkingDirectory() + sep + "sub");
  EXPECT_EQ(Text(parent, "leafName"), "sub");
}

TEST_F(NodeProperties, EveryReadOfParentMakesANewObject) {
  const Value node = Node(dir.file("x"));
  const Value first = Parent(node);
  const Value second = Parent(node);
  // Identity is compared here, and the texts below show that the two distinct objects name the
  // same folder.
  EXPECT_NE(first.asObject(), second.asObject());
  EXPECT_EQ(Text(first, "path"), Text(second, "path"));
  EXPECT_EQ(Text(first, "path"), dir.path());
}

TEST_F(NodeProperties, RootsAndNodesBelowThemAreTheirOwnParents) {
  // These paths belong to the system, so the test reads names from them and does not ask
  // isWritable, which could create a file.
  std::vector<std::string> paths;
#if defined(_WIN32)
  paths = {"C:\\Users", "C:", "\\", "\\x"};
#else
  paths = {"/home", "/", "/tmp"};
#endif
  for (const std::string& path : paths) {
    const Value node = Node(path);
    const Value parent = Parent(node);
    EXPECT_EQ(Text(node, "path"), path);
    EXPECT_EQ(Text(parent, "path"), path);
    EXPECT_EQ(Text(parent, "leafName"), Text(node, "leafName")) << path;
  }
}

TEST_F(NodeProperties, OnlyItsNinePropertyNamesAreProperties) {
  const Value node = Node(dir.file("x"));
  for (const char* name : {"path", "leafName", "parent", "exists", "isDir", "isWritable",
                           "isReadable", "size", "lastModified"}) {
    EXPECT_TRUE(testhost::HasProperty(node, name)) << name;
  }
  // Names match by exact case, so near misses are listed beside unrelated names and the empty one.
  for (const char* name : {"Path", "leafname", "Size", "lastmodified", "next", "append", ""}) {
    EXPECT_FALSE(testhost::HasProperty(node, name)) << name;
    // Reading an unknown name is no error: script gets undefined, and no exception is raised.
    const Outcome read = testhost::GetRaw(node, name);
    EXPECT_TRUE(read.ok && read.value.isVoid()) << name;
    EXPECT_EQ(read.exception, "") << name;
  }
}

TEST_F(NodeProperties, ScriptCannotChangeCallOrConstructANode) {
  const Value node = Node(dir.file("x"));
  // Each of these attempts must be refused, and the path read at the end shows that none of them
  // changed the node.
  EXPECT_FALSE(testhost::Set(node, "path", Value("/elsewhere")));
  EXPECT_FALSE(testhost::Remove(node, "path"));
  EXPECT_FALSE(testhost::Enumerate(node));
  EXPECT_FALSE(testhost::InvokeDefault(node).ok);
  EXPECT_FALSE(testhost::Construct(node).ok);
  EXPECT_EQ(Text(node, "path"), dir.file("x"));
}

TEST_F(NodeProperties, BrowserFailuresRaiseTheirMessages) {
  const Value node = Node(dir.file("x"));
  struct Case {
    const char* property;
    Fn fails;
    const char* message;
  };
  const Case cases[] = {
      {"path", Fn::memalloc, "NodeObject::GetProperty: Can not allocate memory"},
      {"leafName", Fn::memalloc, "NodeObject::GetProperty: Can not allocate memory"},
      {"parent", Fn::createobject, "NodeObject: Can not create parent node object"},
  };
  for (const Case& c : cases) {
    // Armed after the node was made, so the first matching call is the one that the property read
    // makes, not one used in creating the node.
    host().failNth(c.fails, 1);
    const Outcome read = testhost::Get(node, c.property);
    // Cleared before the next read, which must succeed: a failed read may not leave the node
    // unusable.
    host().clearFailures();
    EXPECT_FALSE(read.ok) << c.property;
    EXPECT_EQ(read.exception, c.message) << c.property;
    EXPECT_TRUE(testhost::Get(node, c.property).ok) << c.property << " after the failure";
  }
}

}  // namespace
}  // namespace nodes_test
