// What only the Windows build does: moveTo never replaces, and removal of
// trees (read-only entries refused by the system, links made on the Linux
// side shown as reparse points that the removal never enters).
#include <windows.h>

#include <filesystem>
#include <string>

#include "tests/nodes/node_operations.h"

namespace nodes_test {
namespace {

namespace fs = std::filesystem;
using testsupport::PathExists;
using testsupport::ReadWholeFile;
using testsupport::WriteWholeFile;

void SetReadOnly(const std::string& path, bool readOnly) {
  const std::wstring wide = fs::u8path(path).wstring();
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  SetFileAttributesW(wide.c_str(), readOnly ? attributes | FILE_ATTRIBUTE_READONLY
                                            : attributes & ~FILE_ATTRIBUTE_READONLY);
}

class WindowsOperations : public NodeOperations {
 protected:
  Outcome Remove(const std::string& path) { return Run(Node(path), "remove"); }
  // The trees the Linux side laid out for this program, one per test.
  static std::string Linked(const std::string& name) {
    return testsupport::WindowsPath(std::string(LINUX_LINKS) + "/" + name);
  }
};

TEST_F(WindowsOperations, MoveToNeverReplacesAFile) {
  WriteWholeFile(dir.file("a.txt"), "a");
  WriteWholeFile(dir.file("b.txt"), "b");
  const Value node = Node(dir.file("a.txt"));
  EXPECT_TRUE(Refused(Run(node, "moveTo", {Node(dir.file("b.txt"))}),
                      Filled("NodeObject::moveTo: Can not move node %s to %s", dir.file("a.txt"),
                             dir.file("b.txt"))));
  EXPECT_EQ(ReadWholeFile(dir.file("b.txt")), "b");
  EXPECT_EQ(Text(node, "path"), dir.file("a.txt"));
}

// A folder that another program holds open without sharing cannot be
// listed; the copy stops with the Windows listing's message, naming it.
TEST_F(WindowsOperations, AFolderThatCannotBeListedStopsTheCopy) {
  fs::create_directories(fs::u8path(dir.file("tree\\held\\inner")));
  WriteWholeFile(dir.file("tree\\held\\file.txt"), "file");
  const HANDLE held =
      CreateFileW(fs::u8path(dir.file("tree\\held")).wstring().c_str(), GENERIC_READ, 0, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const Outcome copied = Run(Node(dir.file("tree")), "copyTo", {Node(dir.file("copy"))});
  CloseHandle(held);
  EXPECT_TRUE(Refused(
      copied, Filled("NodeObject::copyTo: Can not list files in node %s", dir.file("tree\\held"))));
  EXPECT_TRUE(fs::is_directory(fs::u8path(dir.file("copy\\held"))));
}

// The system takes either slash between components, and so does the check
// that keeps a copy out of its own source: a script object's target written
// with forward slashes is found inside the source as well.
TEST_F(WindowsOperations, ATargetWrittenWithSlashesIsStillFoundInsideTheSource) {
  fs::create_directories(fs::u8path(dir.file("Src\\sub")));
  WriteWholeFile(dir.file("Src\\file"), "file");
  std::string slashed = dir.path();
  for (char& c : slashed) {
    if (c == '\\') c = '/';
  }
  for (const std::string& target :
       {slashed + "/Src/new2", slashed + "/Src/sub/new2", dir.path() + "\\Src/sub\\new2"}) {
    EXPECT_TRUE(Refused(Run(Node(dir.file("Src")), "copyTo", {MadeNode(target, false, false)}),
                        Filled("NodeObject::copyTo: Can not copy %s into itself", dir.file("Src"))))
        << target;
  }
  EXPECT_FALSE(PathExists(dir.file("Src\\new2")));
  EXPECT_FALSE(PathExists(dir.file("Src\\sub\\new2")));
}

TEST_F(WindowsOperations, RemovesTrees) {
  fs::create_directories(fs::u8path(dir.file("tree\\a\\b")));
  fs::create_directories(fs::u8path(dir.file("tree\\empty")));
  WriteWholeFile(dir.file("tree\\top.txt"), "top");
  WriteWholeFile(dir.file("tree\\a\\b\\low.txt"), "low");
  EXPECT_TRUE(Done(Remove(dir.file("tree"))));
  EXPECT_FALSE(PathExists(dir.file("tree")));
}

// A folder that the system keeps read-only is refused whole: Windows cannot
// open a folder as a file to learn whether it may be changed.
TEST_F(WindowsOperations, AReadOnlyFolderIsRefused) {
  const std::string locked = Linked("read-only") + "\\locked";
  ASSERT_TRUE(GetFileAttributesW(fs::u8path(locked).wstring().c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(Refused(Remove(locked),
                      Filled("NodeObject::remove: not enough permissions to remove %s", locked)));
  EXPECT_EQ(ReadWholeFile(locked + "\\file.txt"), "file");
}

// Inside a tree the system decides entry by entry: a read-only file stays,
// a read-only folder does not protect what it holds, and a link made on the
// Linux side (a reparse point to Wine, which refuses to remove it as a
// folder) is never entered, so the folder it points to stays whole. The
// removal takes everything else and then reports that the tree stays.
TEST_F(WindowsOperations, ATreeWithReadOnlyEntriesAndALinkOutside) {
  const std::string top = Linked("tree");
  const std::string tree = top + "\\tree";
  WriteWholeFile(tree + "\\ro-file.txt", "read-only");
  SetReadOnly(tree + "\\ro-file.txt", true);
  ASSERT_TRUE(GetFileAttributesW(fs::u8path(tree + "\\link").wstring().c_str()) &
              FILE_ATTRIBUTE_REPARSE_POINT);
  const Outcome removed = Remove(tree);
  SetReadOnly(tree + "\\ro-file.txt", false);
  EXPECT_TRUE(Refused(removed, Filled("NodeObject::remove: could not remove %s", tree)));
  EXPECT_EQ(ReadWholeFile(tree + "\\ro-file.txt"), "read-only");
  EXPECT_EQ(ReadWholeFile(top + "\\outside\\keep.txt"), "keep");
  EXPECT_FALSE(PathExists(tree + "\\sub"));
  EXPECT_FALSE(PathExists(tree + "\\ro-folder\\file.txt"));
}

// A copy takes a link as a link: it makes one where the system can, and
// otherwise fails on it (Wine can neither read a Linux-made link's text nor
// make a link); it never copies what the link points to.
TEST_F(WindowsOperations, ACopyNeverEntersALinkToAFolder) {
  const std::string tree = Linked("copy") + "\\tree";
  const std::string copy = dir.file("copy");
  const Outcome copied = Run(Node(tree), "copyTo", {Node(copy)});
  if (!copied.ok) {
    const std::string onLink[] = {
        Filled("NodeObject::copyTo: Can not read file %s", tree + "\\link"),
        Filled("NodeObject::copyTo: Can not write to file %s", copy + "\\link")};
    EXPECT_TRUE(copied.exception == onLink[0] || copied.exception == onLink[1]) << copied.exception;
  }
  EXPECT_FALSE(PathExists(copy + "\\link\\keep.txt"));
}

TEST_F(WindowsOperations, ANodeThatIsALinkIsNeverEntered) {
  const std::string top = Linked("node");
  Remove(top + "\\tree\\link");
  EXPECT_EQ(ReadWholeFile(top + "\\outside\\keep.txt"), "keep");
}

}  // namespace
}  // namespace nodes_test
