// copyTo on every build: files and trees copied with their bytes, the
// checks before anything is made, and the messages of each failure.
#include <filesystem>
#include <string>

#include "tests/nodes/node_operations.h"

namespace nodes_test {
namespace {

namespace fs = std::filesystem;
using testsupport::In;
using testsupport::PathExists;
using testsupport::ReadWholeFile;
using testsupport::WriteWholeFile;

#if defined(_WIN32)
constexpr const char* kPathNotFound = "3";  // ERROR_PATH_NOT_FOUND
#else
constexpr const char* kPathNotFound = "2";  // ENOENT
#endif

class NodeCopy : public NodeOperations {
 protected:
  void MakeFolder(const std::string& path) { fs::create_directories(fs::u8path(path)); }
  Outcome Copy(const std::string& from, const std::string& to) {
    return Run(Node(from), "copyTo", {Node(to)});
  }
  // A tree with nested and empty folders and files of sizes around a block.
  void MakeTree(const std::string& top) {
    MakeFolder(In(In(top, "nested"), "deeper"));
    MakeFolder(In(top, "empty"));
    MakeFolder(In(In(top, "nested"), "empty too"));
    WriteWholeFile(In(top, "a.txt"), "alpha");
    WriteWholeFile(In(top, "empty.bin"), "");
    WriteWholeFile(In(In(top, "nested"), "b.bin"), PatternBytes(10000, 1));
    WriteWholeFile(In(In(In(top, "nested"), "deeper"), "c.bin"), PatternBytes(300000, 2));
  }
};

// Every entry below `top`, by its path relative to it: folders as "/",
// files as their bytes.
std::map<std::string, std::string> Contents(const std::string& top) {
  std::map<std::string, std::string> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::u8path(top))) {
    const std::string relative = fs::relative(entry.path(), fs::u8path(top)).u8string();
    found[relative] = entry.is_directory() ? "/" : ReadWholeFile(entry.path().u8string());
  }
  return found;
}

TEST_F(NodeCopy, CopiesFilesAndTreesWithEveryByte) {
  MakeTree(dir.file("tree"));
  ASSERT_TRUE(Done(Copy(dir.file("tree"), dir.file("copy"))));
  EXPECT_EQ(Contents(dir.file("copy")), Contents(dir.file("tree")));
  EXPECT_EQ(Contents(dir.file("copy")).size(), 8u);

  for (const char* name : {"a.txt", "empty.bin"}) {
    const std::string copy = dir.file(std::string("copy of ") + name);
    ASSERT_TRUE(Done(Copy(In(dir.file("tree"), name), copy))) << name;
    EXPECT_EQ(ReadWholeFile(copy), ReadWholeFile(In(dir.file("tree"), name))) << name;
  }
}

TEST_F(NodeCopy, TheNodeStaysAndScriptObjectsServeAsTargets) {
  WriteWholeFile(dir.file("source"), "source");
  const Value node = Node(dir.file("source"));
  // Only the target's "path" and "exists" count: isDir says nothing here.
  ASSERT_TRUE(Done(Run(node, "copyTo", {MadeNode(dir.file("made"), false, true), Value(1)})));
  EXPECT_EQ(ReadWholeFile(dir.file("made")), "source");
  EXPECT_EQ(Text(node, "path"), dir.file("source"));
  EXPECT_TRUE(Refused(Run(node, "copyTo", {MadeNode(dir.file("missing"), true, false)}),
                      Filled("NodeObject::copyTo: Node %s already exists", dir.file("missing"))));
  EXPECT_FALSE(PathExists(dir.file("missing")));
}

// A script object may say that a path is free which names the source itself:
// opening it for writing would empty the source, and the copy would then
// report success with nothing left.
TEST_F(NodeCopy, ATargetThatIsTheSourceItselfKeepsTheSource) {
  WriteWholeFile(dir.file("source"), "source bytes");
  MakeFolder(dir.file("folder"));
  const std::string sameFile = In(In(dir.file("folder"), ".."), "source");
  for (const std::string& target : {dir.file("source"), sameFile}) {
    EXPECT_TRUE(Refused(Run(Node(dir.file("source")), "copyTo", {MadeNode(target, false, false)}),
                        Filled("NodeObject::copyTo: Can not write to file %s", target)))
        << target;
    EXPECT_EQ(ReadWholeFile(dir.file("source")), "source bytes") << target;
  }
}

TEST_F(NodeCopy, RefusesAnExistingTarget) {
  WriteWholeFile(dir.file("source"), "new");
  WriteWholeFile(dir.file("file"), "old");
  MakeFolder(dir.file("folder"));
  for (const std::string& target : {dir.file("file"), dir.file("folder"), dir.file("source")}) {
    EXPECT_TRUE(Refused(Copy(dir.file("source"), target),
                        Filled("NodeObject::copyTo: Node %s already exists", target)));
  }
  EXPECT_EQ(ReadWholeFile(dir.file("file")), "old");
  EXPECT_TRUE(fs::is_empty(fs::u8path(dir.file("folder"))));
}

TEST_F(NodeCopy, ReportsWhatItCannotDo) {
  MakeFolder(dir.file("tree"));
  WriteWholeFile(dir.file("file"), "file");
  const std::string noFolder = In(dir.file("no-folder"), "target");
  struct Case {
    std::string from, to, message;
  };
  const Case cases[] = {
      {dir.file("missing"), dir.file("t1"),
       Filled("NodeObject::copyTo: Can not open file %s for reading", dir.file("missing"))},
      {dir.file("tree"), noFolder,
       Filled("NodeObject::copyTo: Can not make directory %s, error: ", noFolder) + kPathNotFound},
      {dir.file("file"), noFolder,
       Filled("NodeObject::copyTo: Can not write to file %s", noFolder)},
  };
  for (const Case& c : cases) {
    TakeRecords();
    EXPECT_TRUE(Refused(Copy(c.from, c.to), c.message)) << c.from;
    EXPECT_NE(TakeRecords().find(" Error: " + c.message + "\n"), std::string::npos) << c.from;
    EXPECT_FALSE(PathExists(c.to)) << c.to;
  }
}

// Decided by the directories that hold the target, not by its text: a
// sibling whose name begins like the source's is no place inside it, and
// ".." does not hide one that is.
TEST_F(NodeCopy, RefusesToCopyAFolderIntoItself) {
  const std::string source = dir.file("src");
  MakeFolder(In(source, "sub"));
  WriteWholeFile(In(source, "file"), "file");
  const std::string inside[] = {
      In(source, "copy"),
      In(In(source, "sub"), "copy"),
      In(In(In(In(source, "sub"), "missing"), "deeper"), "copy"),
      In(In(In(source, "sub"), ".."), "copy"),
      In(In(In(dir.path(), "src"), "."), "copy"),
  };
  for (const std::string& target : inside) {
    EXPECT_TRUE(Refused(Copy(source, target),
                        Filled("NodeObject::copyTo: Can not copy %s into itself", source)))
        << target;
    EXPECT_FALSE(PathExists(target)) << target;
  }
  EXPECT_EQ(Contents(source).size(), 2u);

  ASSERT_TRUE(Done(Copy(source, dir.file("src2"))));
  EXPECT_EQ(Contents(dir.file("src2")), Contents(source));
  // ".." leads out of the source as well as into it.
  const std::string beside = In(In(In(In(source, "sub"), ".."), ".."), "beside");
  ASSERT_TRUE(Done(Copy(source, beside)));
  EXPECT_EQ(Contents(dir.file("beside")), Contents(source));
  // A file is never entered, so a target beside it is fine.
  ASSERT_TRUE(Done(Copy(In(source, "file"), In(source, "file copy"))));
}

}  // namespace
}  // namespace nodes_test
