// What the Linux and macOS copy adds: a hard link first within one file
// system, the bytes across file systems, links copied as links, and the
// faults of a real copy (a full device, a read error, a file that is no
// regular file, a tree deeper than any path).
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "tests/nodes/deep_tree.h"
#include "tests/nodes/node_operations.h"

namespace nodes_test {
namespace {

namespace fs = std::filesystem;
using testsupport::PathExists;
using testsupport::ReadWholeFile;
using testsupport::WriteWholeFile;

struct stat Status(const std::string& path) {
  struct stat status = {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status;
}

// A folder on a memory file system, so that a copy from it to the test's
// folder on disk crosses file systems.
class MemoryFolder {
 public:
  MemoryFolder() : m_path("/dev/shm/corvane-copy-" + std::to_string(getpid())) {
    fs::remove_all(m_path);
    fs::create_directories(m_path);
  }
  ~MemoryFolder() { fs::remove_all(m_path); }
  const std::string& path() const { return m_path; }
  std::string file(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

class PosixCopy : public NodeOperations {
 protected:
  void SetUp() override {
    NodeOperations::SetUp();
    if (Status(memory.path()).st_dev == Status(dir.path()).st_dev)
      GTEST_SKIP() << "no second file system for the test";
  }
  Outcome Copy(const std::string& from, const std::string& to) {
    return Run(Node(from), "copyTo", {Node(to)});
  }
  MemoryFolder memory;
};

TEST_F(PosixCopy, WithinOneFileSystemACopyIsASecondName) {
  WriteWholeFile(dir.file("f.txt"), "shared");
  fs::create_directories(dir.file("tree/sub"));
  WriteWholeFile(dir.file("tree/sub/inner"), "inner");
  ASSERT_TRUE(Done(Copy(dir.file("f.txt"), dir.file("g.txt"))));
  ASSERT_TRUE(Done(Copy(dir.file("tree"), dir.file("copy"))));
  for (const auto& [original, copy] :
       {std::pair{dir.file("f.txt"), dir.file("g.txt")},
        std::pair{dir.file("tree/sub/inner"), dir.file("copy/sub/inner")}}) {
    EXPECT_EQ(Status(copy).st_ino, Status(original).st_ino) << copy;
    EXPECT_EQ(Status(copy).st_nlink, 2u) << copy;
  }
  // Folders cannot be linked: they are made anew.
  EXPECT_NE(Status(dir.file("copy/sub")).st_ino, Status(dir.file("tree/sub")).st_ino);
  WriteWholeFile(dir.file("g.txt"), "changed through the copy");
  EXPECT_EQ(ReadWholeFile(dir.file("f.txt")), "changed through the copy");
}

TEST_F(PosixCopy, AcrossFileSystemsEveryByteIsCopied) {
  struct Case {
    const char* name;
    size_t size;
  };
  // Empty, one short block, around the old 4086-byte block, larger than any
  // buffer the copy uses.
  const Case cases[] = {{"empty", 0}, {"small", 5}, {"blocks", 10000}, {"large", 3 * 1048576 + 7}};
  fs::create_directories(memory.file("tree/empty folder"));
  fs::create_directories(memory.file("tree/sub/deeper"));
  unsigned seed = 0;
  for (const Case& c : cases) {
    WriteWholeFile(memory.file(c.name), PatternBytes(c.size, ++seed));
    WriteWholeFile(memory.file(std::string("tree/sub/deeper/") + c.name),
                   PatternBytes(c.size, seed));
  }
  for (const Case& c : cases) {
    ASSERT_TRUE(Done(Copy(memory.file(c.name), dir.file(c.name)))) << c.name;
    EXPECT_EQ(ReadWholeFile(dir.file(c.name)), ReadWholeFile(memory.file(c.name))) << c.name;
    EXPECT_EQ(Status(dir.file(c.name)).st_nlink, 1u) << c.name;
    EXPECT_EQ(Status(dir.file(c.name)).st_size, static_cast<off_t>(c.size)) << c.name;
  }
  ASSERT_TRUE(Done(Copy(memory.file("tree"), dir.file("tree"))));
  EXPECT_TRUE(fs::is_directory(dir.file("tree/empty folder")));
  EXPECT_TRUE(fs::is_empty(dir.file("tree/empty folder")));
  for (const Case& c : cases) {
    const std::string inner = std::string("tree/sub/deeper/") + c.name;
    EXPECT_EQ(ReadWholeFile(dir.file(inner)), ReadWholeFile(memory.file(inner))) << inner;
  }
}

// A link holds a text, which the copy keeps as it is, on one file system or
// across two; what it points to is never copied or entered.
TEST_F(PosixCopy, LinksAreCopiedAsLinks) {
  for (const std::string& top : {dir.file("src"), memory.file("src")}) {
    fs::create_directories(top + "/sub");
    fs::create_directories(top + "/../outside");
    WriteWholeFile(top + "/../outside/secret", "secret");
    fs::create_symlink("../../outside", top + "/sub/to-outside");
    fs::create_symlink("..", top + "/sub/to-top");  // would loop if followed
    fs::create_symlink("no-such-target", top + "/dangling");
  }
  int n = 0;
  for (const std::string& top : {dir.file("src"), memory.file("src")}) {
    const std::string copy = dir.file("copy" + std::to_string(n++));
    ASSERT_TRUE(Done(Copy(top, copy))) << top;
    EXPECT_EQ(fs::read_symlink(copy + "/sub/to-outside"), "../../outside");
    EXPECT_EQ(fs::read_symlink(copy + "/sub/to-top"), "..");
    EXPECT_EQ(fs::read_symlink(copy + "/dangling"), "no-such-target");
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(copy), {}), 4) << top;
  }
  // The node itself a link: the copy is a link too.
  fs::create_symlink(memory.file("src/sub"), memory.file("link-node"));
  ASSERT_TRUE(Done(Copy(memory.file("link-node"), dir.file("copied-link"))));
  EXPECT_EQ(fs::read_symlink(dir.file("copied-link")), memory.file("src/sub"));
}

TEST_F(PosixCopy, AFileThatIsNoRegularFileFailsAtOnce) {
  fs::create_directories(memory.file("tree"));
  WriteWholeFile(memory.file("tree/before"), "before");
  ASSERT_EQ(mkfifo(memory.file("tree/fifo").c_str(), 0600), 0);
  // No writer ever comes: an open that waited for one would hang the test.
  const Outcome copied = Copy(memory.file("tree"), dir.file("copy"));
  EXPECT_TRUE(Refused(copied, Filled("NodeObject::copyTo: Can not open file %s for reading",
                                     memory.file("tree/fifo"))));
  EXPECT_FALSE(PathExists(dir.file("copy/fifo")));
  EXPECT_TRUE(Refused(Copy("/dev/null", dir.file("null")),
                      "NodeObject::copyTo: Can not open file /dev/null for reading"));
  // Nor does a reader come for a FIFO that a script object names as a target
  // it says is missing.
  ASSERT_EQ(mkfifo(dir.file("target-fifo").c_str(), 0600), 0);
  EXPECT_TRUE(
      Refused(Run(Node(memory.file("tree/before")), "copyTo",
                  {MadeNode(dir.file("target-fifo"), false, false)}),
              Filled("NodeObject::copyTo: Can not write to file %s", dir.file("target-fifo"))));
}

TEST_F(PosixCopy, AFailedWriteFailsTheCopyAndRemovesItsOwnPartialFile) {
  WriteWholeFile(memory.file("large"), PatternBytes(200000, 3));
  // A file-size limit stands for a full device: every write past it fails.
  struct rlimit previous = {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  struct rlimit limit = previous;
  limit.rlim_cur = 65536;
  signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const Outcome copied = Copy(memory.file("large"), dir.file("large"));
  setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_TRUE(
      Refused(copied, Filled("NodeObject::copyTo: Can not write to file %s", dir.file("large"))));
  EXPECT_FALSE(PathExists(dir.file("large")));

  // A full device that was there before the copy stays.
  const Value node = Node(memory.file("large"));
  EXPECT_TRUE(Refused(Run(node, "copyTo", {MadeNode("/dev/full", false, false)}),
                      "NodeObject::copyTo: Can not write to file /dev/full"));
  EXPECT_TRUE(S_ISCHR(Status("/dev/full").st_mode));
}

TEST_F(PosixCopy, AFailedReadFailsTheCopyAndRemovesItsOwnPartialFile) {
  // A regular file of the system whose first read fails.
  const std::string source = "/proc/self/mem";
  ASSERT_TRUE(S_ISREG(Status(source).st_mode));
  EXPECT_TRUE(Refused(Copy(source, dir.file("mem")),
                      Filled("NodeObject::copyTo: Can not read file %s", source)));
  EXPECT_FALSE(PathExists(dir.file("mem")));
}

// A link that leads back into the source hides nothing: the target's place
// is judged by the folders the system finds, not by the text.
TEST_F(PosixCopy, ALinkIntoTheSourceDoesNotHideACopyIntoItself) {
  fs::create_directories(dir.file("src/sub"));
  fs::create_directory_symlink(dir.file("src/sub"), dir.file("way-in"));
  fs::create_directory_symlink(dir.file("src"), memory.file("way-in"));
  for (const std::string& target : {dir.file("way-in/copy"), memory.file("way-in/sub/copy")}) {
    EXPECT_TRUE(Refused(Copy(dir.file("src"), target),
                        Filled("NodeObject::copyTo: Can not copy %s into itself", dir.file("src"))))
        << target;
  }
  EXPECT_TRUE(fs::is_empty(dir.file("src/sub")));
}

// With no descriptor left, a folder cannot be opened on one side or the
// other: the copy stops with the listing's message for a source folder, or
// the make-directory message with the system's reason (EMFILE) for a target
// folder, naming that folder.
TEST_F(PosixCopy, AFolderThatCannotBeOpenedStopsTheCopy) {
  fs::create_directories(memory.file("tree/a/b/c/d/e/f/g/h"));
  const int probe = open("/dev/null", O_RDONLY);
  ASSERT_GE(probe, 0);
  close(probe);
  struct rlimit previous = {};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &previous), 0);
  struct rlimit limit = previous;
  // Room for a few levels of the walk, not for all of them.
  limit.rlim_cur = static_cast<rlim_t>(probe) + 5;
  const Value node = Node(memory.file("tree"));
  const Value target = Node(dir.file("copy"));
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  const Outcome copied = Run(node, "copyTo", {target});
  setrlimit(RLIMIT_NOFILE, &previous);
  EXPECT_FALSE(copied.ok);
  char emfile[16];
  std::snprintf(emfile, sizeof emfile, "%x", EMFILE);
  const std::regex message("NodeObject::copyTo: (Node " + memory.file("tree") +
                           "(/[a-h])+ is not directory|Can not make directory " + dir.file("copy") +
                           "(/[a-h])+, error: " + emfile + ")");
  EXPECT_TRUE(std::regex_match(copied.exception, message)) << copied.exception;
  EXPECT_TRUE(fs::is_directory(dir.file("copy/a")));
}

// Deeper than the longest path the system takes, and than the descriptors
// the process may hold: the copy walks with a bounded number of handles and
// makes every entry relative to one, so no path or descriptor limits it.
TEST_F(PosixCopy, ATreeDeeperThanAnyPathCopiesWholeWithFewDescriptors) {
  ASSERT_TRUE(MakeDeepTree(dir.file("deep"), kDeeperThanAnyPath));
  struct rlimit previous = {};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &previous), 0);
  struct rlimit limit = previous;
  limit.rlim_cur = 256;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  const Outcome copied = Copy(dir.file("deep"), memory.file("copy"));
  setrlimit(RLIMIT_NOFILE, &previous);
  EXPECT_TRUE(Done(copied)) << copied.exception.substr(0, 200);
  EXPECT_TRUE(IsDeepTree(memory.file("copy"), kDeeperThanAnyPath));
  // No path reaches the lower levels of either tree: only a removal through
  // handles clears them.
  EXPECT_TRUE(Done(Run(Node(memory.file("copy")), "remove")));
  EXPECT_TRUE(Done(Run(Node(dir.file("deep")), "remove")));
}

// rename replaces a file of the target name; the node then names it.
TEST_F(PosixCopy, MoveToOntoAFileReplacesIt) {
  WriteWholeFile(dir.file("a.txt"), "a");
  WriteWholeFile(dir.file("b.txt"), "b");
  const Value node = Node(dir.file("a.txt"));
  ASSERT_TRUE(Done(Run(node, "moveTo", {Node(dir.file("b.txt"))})));
  EXPECT_EQ(ReadWholeFile(dir.file("b.txt")), "a");
  EXPECT_FALSE(PathExists(dir.file("a.txt")));
  EXPECT_EQ(Text(node, "path"), dir.file("b.txt"));
  // Between file systems rename refuses, and the file stays where it was.
  EXPECT_TRUE(Refused(Run(node, "moveTo", {Node(memory.file("b.txt"))}),
                      Filled("NodeObject::moveTo: Can not move node %s to %s", dir.file("b.txt"),
                             memory.file("b.txt"))));
  EXPECT_EQ(ReadWholeFile(dir.file("b.txt")), "a");
}

}  // namespace
}  // namespace nodes_test
